/*
 * Shared drawing steps for the picture makers, in two kinds. The fades and the text mask return a
 * new plane of coverage, which the caller may blur or merge before applying it to an image. The
 * stars, glints and planet write straight into the caller's image, so the order of calls decides
 * what covers what: stars add light to what is already there, while the planet paints over it.
 */
#include "tools/content/images/Paint.h"

#include "tools/content/drawing/Noise.h"

#include <algorithm>
#include <cmath>

namespace content {

Plane edgeFade(int width, int height, float margin, float ramp) {
    Plane p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // Distance from the pixel's centre to the nearest side. With margin 2 and ramp 40,
            // pixel 0 (0.5 away) gets 0 and pixel 42 (42.5 away) is the first to get the full 1.
            const float d =
                std::min(std::min(fx, static_cast<float>(width) - fx), std::min(fy, static_cast<float>(height) - fy));
            p.at(x, y) = smoothstep(margin, margin + ramp, d);
        }
    }
    return p;
}

Plane radialFade(int edge, float inner, float outer) {
    Plane p(edge, edge);
    const float half = static_cast<float>(edge) / 2.0f;
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            // Measured in half edges: 1 at the middle of a side, about 1.41 in a corner, so an
            // outer above 1 leaves light in the corners.
            const float r = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
            p.at(x, y) = 1.0f - smoothstep(inner, outer, r);
        }
    }
    return p;
}

Plane textMask(int edge, const Font& font, const std::string& text, float size, float cx, float cy, float tracking,
               float stroke) {
    Plane p(edge, edge);
    font.drawCentred(p, text, size, cx, cy, tracking, stroke);
    return p;
}

void addGlint(Image& image, float x, float y, float size, const Rgb& colour, float strength) {
    const int r = static_cast<int>(std::ceil(size)) + 1;
    for (int py = static_cast<int>(y) - r; py <= static_cast<int>(y) + r; ++py) {
        for (int px = static_cast<int>(x) - r; px <= static_cast<int>(x) + r; ++px) {
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
            const float dx = std::fabs(static_cast<float>(px) + 0.5f - x),
                        dy = std::fabs(static_cast<float>(py) + 0.5f - y);
            const float core = std::exp(-(dx * dx + dy * dy) / (0.08f * size * size));
            // Each ray is thin across and falls linearly to zero at size; the core is down to
            // exp(-12.5) there, so the box of r pixels cuts off nothing visible.
            const float rays = std::exp(-dy * dy / 0.9f) * std::max(0.0f, 1.0f - dx / size) +
                               std::exp(-dx * dx / 0.9f) * std::max(0.0f, 1.0f - dy / size);
            image.addLight(px, py, colour, strength * (core + 0.6f * rays * rays));
        }
    }
}

void addStars(Image& image, int count, std::uint64_t seed, float brightness, bool tile) {
    Rng rng(seed);
    const int w = image.width(), h = image.height();
    // Every star takes the same six draws, even when its glint goes unused. Adding or skipping one
    // would move all the stars after it.
    for (int i = 0; i < count; ++i) {
        const float x = rng.uniform(0.0f, static_cast<float>(w));
        const float y = rng.uniform(0.0f, static_cast<float>(h));
        const float u = rng.uniform();
        // The cube keeps most stars faint: u = 0.5 gives about 0.26 of the brightness, u near 1
        // almost all of it.
        const float level = brightness * (0.15f + 0.85f * u * u * u);
        const float tint = rng.uniform();
        const Rgb colour = tint < 0.3f ? hex(0xBFD4FF) : (tint < 0.55f ? hex(0xFFE6C0) : hex(0xFFFFFF));
        const float radius = 0.55f + 0.9f * u * u;
        const bool glint = rng.uniform() < 0.04f;
        const float glintSize = rng.uniform(4.0f, 9.0f);
        for (int oy = -3; oy <= 3; ++oy) {
            for (int ox = -3; ox <= 3; ++ox) {
                int px = static_cast<int>(x) + ox, py = static_cast<int>(y) + oy;
                if (tile) {
                    // The remainder of a negative number is negative, hence the added w: column -2
                    // of 512 becomes 510.
                    px = (px % w + w) % w, py = (py % h + h) % h;
                } else if (px < 0 || py < 0 || px >= w || py >= h) {
                    continue;
                }
                // Uses the position before wrapping; a wrapped one would lie a whole picture away
                // and receive no light.
                const float dx = static_cast<float>(static_cast<int>(x) + ox) + 0.5f - x;
                const float dy = static_cast<float>(static_cast<int>(y) + oy) + 0.5f - y;
                image.addLight(px, py, colour, level * std::exp(-(dx * dx + dy * dy) / (radius * radius)));
            }
        }
        // addGlint clips at the border instead of wrapping, so a tiled picture would show cut rays
        // at its seam.
        if (glint && !tile) addGlint(image, x, y, glintSize, colour, level * 0.5f);
    }
}

void paintRingedPlanet(Image& image, const RingedPlanet& p) {
    const int w = image.width(), h = image.height();
    Plane planet(w, h);
    drawDisc(planet, p.centre, p.radius);
    image.paintWith(planet, [&p](int x, int y) {
        const float px = static_cast<float>(x) + p.sampleAt, py = static_cast<float>(y) + p.sampleAt;
        const float s = (px - p.centre.x) * kRingedPlanetSlant + (py - p.centre.y);
        // floor keeps f in 0..1 left of and above the centre too: s = -10 with stripe 38 gives
        // 0.74, the second colour. iconSvg draws these stripes separately, so a change here needs
        // one there.
        const float f = s / p.stripe - std::floor(s / p.stripe);
        const float shade = 1.0f - kRingedPlanetShade * smoothstep(p.lightInner, p.lightOuter,
                                                                   std::hypot(px - p.light.x, py - p.light.y));
        return scale(kRingedPlanetStripes[f < 0.5f ? 0 : 1], shade);
    });
    Plane ring(w, h), ringHole(w, h);
    drawEllipse(ring, p.ringCentre, p.ringRx, p.ringRy, kRingedPlanetTilt);
    drawEllipse(ringHole, p.ringCentre, p.holeRx, p.holeRy, kRingedPlanetTilt);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float& v = ring.at(x, y);
            v *= 1.0f - ringHole.at(x, y);
            // Above this row the planet hides the ring, below it the ring crosses in front.
            // Scaling by coverage keeps the planet's soft edge.
            if (y < p.behindAbove && planet.at(x, y) > 0.0f) v *= 1.0f - planet.at(x, y);
        }
    }
    image.paint(ring, kRingedPlanetRing);
}

}  // namespace content

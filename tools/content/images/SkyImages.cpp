// Night skies: the star field of the sky sphere and the aurora behind the
// candy chain.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"

#include "tools/content/image/Noise.h"

#include <cmath>

namespace content {

Image makeNightSky() {
    // Every face of the sky's cube shows the whole picture, so it repeats
    // across its edges: periodic noise, stars wrapped. The texel centres of
    // the first and last rows and columns meet at the seams, so the pattern
    // repeats every edge - 1 texels.
    constexpr int kEdge = 256;
    const float period = static_cast<float>(kEdge - 1);
    Image image(kEdge, kEdge);
    for (int y = 0; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) {
            const float u = static_cast<float>(x) / period * 4.0f, v = static_cast<float>(y) / period * 4.0f;
            const float cloud = 0.5f + 0.5f * fbm2(u, v, 5, 0x4EB, 4);
            const float veil = 0.5f + 0.5f * fbm2(u + 1.7f, v + 3.1f, 4, 0x4EC, 4);
            Rgb c = mix(hex(0x060818), hex(0x0E1030), veil);
            c = add(c, scale(hex(0x5A2A7A), 0.55f * smoothstep(0.5f, 0.85f, cloud)));
            c = add(c, scale(hex(0x1E6A7A), 0.35f * smoothstep(0.55f, 0.9f, veil) * (1.0f - cloud)));
            image.set(x, y, c);
        }
    }
    Image stars(kEdge - 1, kEdge - 1, {}, 1.0f);
    addStars(stars, 420, 0x57A25, 1.0f, true);
    for (int y = 0; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) {
            const Rgb s = stars.rgb(x % (kEdge - 1), y % (kEdge - 1));
            image.set(x, y, add(image.rgb(x, y), s));
        }
    }
    return image;
}

}  // namespace content

namespace content {

Image makeAurora() {
    // Seen straight up into an aurora: curtains of light fanning out from a
    // point overhead. The candy scene shows only the middle of this picture
    // (out to about 0.28 of its width from the centre) and turns it about
    // that centre, so the rays swirl.
    constexpr int kEdge = 256;
    Image image(kEdge, kEdge);
    for (int y = 0; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kEdge - 0.5f, dy = (static_cast<float>(y) + 0.5f) / kEdge - 0.5f;
            const float r = std::hypot(dx, dy), angle = std::atan2(dy, dx);
            const float swirl = angle + 2.2f * r;
            // Noise read on a circle around the centre, so it has no seam.
            const float cx = std::cos(swirl) * 2.0f, cy = std::sin(swirl) * 2.0f;
            const float curtain = 0.5f + 0.5f * fbm3(cx, cy, r * 6.0f, 4, 0xA0A);
            const float rays = std::pow(0.5f + 0.5f * std::sin(swirl * 9.0f + 3.0f * fbm3(cx * 0.5f, cy * 0.5f, r * 5.0f, 3, 0xA0B)), 3.0f);
            const float band = std::exp(-std::pow((r - 0.16f) / 0.09f, 2.0f));
            Rgb c = mix(hex(0x0A1030), hex(0x04061A), smoothstep(0.0f, 0.5f, r));
            const Rgb light = gradient({{0.0f, hex(0x9BFFB0)}, {0.12f, hex(0x3FE0A0)}, {0.22f, hex(0x2FB8C8)}, {0.32f, hex(0xB05FE0)}}, r);
            c = add(c, scale(light, (0.25f + 0.9f * rays * curtain) * (0.35f + band)));
            c = add(c, scale(hex(0xFFFFFF), 0.25f * std::exp(-r * r / 0.0025f)));
            image.set(x, y, c);
        }
    }
    addStars(image, 140, 0xA0C, 0.7f, false);
    return image;
}

}  // namespace content

// The closing logo and the text card.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"

#include "tools/content/drawing/Noise.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// A candy-striped planet with a ring round it, passing behind the planet
// above `behindAbove`; the logo's and the icon's, at their own sizes.
struct RingedPlanet {
    // Positions and lengths are in pixels of the target image, so each picture passes its own set.
    // Both callers fill the fields by position, so reordering them changes the drawing.
    Point centre;
    float radius;
    float stripe;  // period of the stripes, in pixels
    Point light;   // brightest point of the shading
    // Full colour up to lightInner from the light, falling to 55 % at lightOuter.
    float lightInner, lightOuter;
    Point ringCentre;
    // The hole must be smaller than the ring, since the difference is the band: the logo's is 170
    // - 150 = 20 pixels wide at the ends and 36 - 24 = 12 at top and bottom.
    float ringRx, ringRy, holeRx, holeRy;
    int behindAbove;
};

void paintRingedPlanet(Image& image, const RingedPlanet& p) {
    const int w = image.width(), h = image.height();
    Plane planet(w, h);
    drawDisc(planet, p.centre, p.radius);
    image.paintWith(planet, [&p](int x, int y) {
        // Slanted stripes: s grows by 1 per row and 0.7 per column. With a period of 38, the
        // centre has f = 0 and is pink, and 19 rows below it f = 0.5 turns cream. The floor keeps
        // f within 0 to 1 for negative s as well.
        const float s = (static_cast<float>(x) - p.centre.x) * 0.7f + (static_cast<float>(y) - p.centre.y);
        const float f = s / p.stripe - std::floor(s / p.stripe);
        const float shade =
            1.0f - 0.45f * smoothstep(p.lightInner, p.lightOuter,
                                      std::hypot(static_cast<float>(x) - p.light.x, static_cast<float>(y) - p.light.y));
        return scale(f < 0.5f ? hex(0xFF6FAE) : hex(0xFFE0EE), shade);
    });
    Plane ring(w, h), ringHole(w, h);
    drawEllipse(ring, p.ringCentre, p.ringRx, p.ringRy, -0.18f);
    drawEllipse(ringHole, p.ringCentre, p.holeRx, p.holeRy, -0.18f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float& v = ring.at(x, y);
            v *= 1.0f - ringHole.at(x, y);
            // The ring is painted over the planet, so its upper part looks hidden only because it
            // is cut from the mask here. Multiplying by the remaining coverage keeps the planet's
            // edge smooth.
            if (y < p.behindAbove && planet.at(x, y) > 0.0f) v *= 1.0f - planet.at(x, y);
        }
    }
    image.paint(ring, hex(0x7FE0FF));
}

}  // namespace

Image makeLogo() {
    constexpr int kEdge = 512;
    Image image(kEdge, kEdge);
    image.fill([](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.42f);
        return mix(hex(0x3A1A5A), hex(0x080414), smoothstep(0.05f, 0.75f, r));
    });
    addStars(image, 200, 0x1060, 0.8f, false);
    // A candy-striped planet with a ring behind the name.
    paintRingedPlanet(image, {{256, 170}, 96, 38.0f, {226, 140}, 40.0f, 100.0f, {256, 182}, 170, 36, 150, 24, 176});
    const Font big(fonts::kGothicDemi), small(fonts::kGothicBook);
    Plane word = textMask(kEdge, big, "VROK", 150.0f, 256, 300, 6.0f);
    // Same size, place and spacing as the word, so the rim surrounds the letters evenly; change
    // them together.
    Plane rim = textMask(kEdge, big, "VROK", 150.0f, 256, 300, 6.0f, 7.0f);
    Plane halo = rim;
    blur(halo, 16.0f);
    image.glow(halo, hex(0xFF5A8A), 0.5f);
    image.paint(rim, hex(0x5A1040));
    // The gradient stops are image rows around the word's middle at 300, so they must move with
    // it.
    image.paintWith(word, [](int, int y) {
        return gradient({{240, hex(0xFFF3B0)}, {290, hex(0xFFC23D)}, {340, hex(0xFF7A3D)}, {360, hex(0xF2457A)}},
                        static_cast<float>(y));
    });
    image.paint(textMask(kEdge, big, "DEMOSYSTEM", 36.0f, 256, 395, 12.0f), hex(0xA8ECFF));
    image.paint(textMask(kEdge, small, "thanks for watching", 24.0f, 256, 450, 4.0f), hex(0xD8C8F0));
    // Comes last so that the lettering and stars fade at the edges along with the sky.
    image.darken(edgeFade(kEdge, kEdge, 1.0f, 14.0f));
    return image;
}

Image makeTextCard() {
    constexpr int kEdge = 512;
    Image image(kEdge, kEdge);
    image.fill([](float, float v) { return mix(hex(0x1E1238), hex(0x0A0618), v); });
    const Font font(fonts::kGothicBook);
    const char* lines[] = {
        "three little worlds",        "turning in the night:", "a palm, a city, a cat,", "and a sky full of stars.", "",
        "sit back and enjoy the ride"};
    Plane text(kEdge, kEdge);
    // The count must match the lines array; the middles run from 130 to 130 + 5 * 50 = 380.
    for (int i = 0; i < 6; ++i)
        font.drawCentred(text, lines[i], 30.0f, 256, 130.0f + 50.0f * static_cast<float>(i), 2.0f);
    image.paint(text, hex(0xF0E6FF));
    image.darken(edgeFade(kEdge, kEdge, 1.0f, 12.0f));
    return image;
}

// The program's icon, 256 pixels square with a clear surround: the logo's
// candy-striped planet and its ring on a rounded night-blue tile.
Image makeIcon() {
    constexpr int kEdge = 256;
    Image image(kEdge, kEdge, Rgb{}, 0.0f);
    Plane tile(kEdge, kEdge);
    for (int y = 0; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) {
            // A rounded square: within 36 pixels of a box 164 pixels wide.
            const float dx = std::max(std::abs(static_cast<float>(x) + 0.5f - 128.0f) - 82.0f, 0.0f);
            const float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - 128.0f) - 82.0f, 0.0f);
            // The tile reaches 82 + 36 = 118 pixels from the middle, leaving 10 clear at each
            // side.
            tile.at(x, y) = coverage(std::hypot(dx, dy) - 36.0f);
        }
    }
    image.paintWith(tile, [](int x, int y) {
        const float r = std::hypot(static_cast<float>(x) - 128.0f, static_cast<float>(y) - 110.0f) / 180.0f;
        // The image's bottom corners lie about 193 pixels from the light, giving 1.07, hence the
        // limit.
        return mix(hex(0x3A1A5A), hex(0x0C0620), std::min(r, 1.0f));
    });
    paintRingedPlanet(image, {{128, 124}, 62, 26.0f, {108, 104}, 25.0f, 70.0f, {128, 132}, 104, 24, 90, 15, 128});
    return image;
}

}  // namespace content

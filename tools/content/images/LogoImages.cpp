// The closing logo and the text card.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"

#include "tools/content/drawing/Noise.h"

#include <algorithm>
#include <cmath>

namespace content {

// Layers go down from back to front, and a later paint covers an earlier one. The rim is the same
// word with a 7-pixel stroke, so it has to be painted before the letters or it would hide them.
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
    Plane rim = textMask(kEdge, big, "VROK", 150.0f, 256, 300, 6.0f, 7.0f);
    // The blur works in place, so the halo is a copy and the rim keeps its sharp edge for the
    // paint below.
    Plane halo = rim;
    blur(halo, 16.0f);
    image.glow(halo, hex(0xFF5A8A), 0.5f);
    image.paint(rim, hex(0x5A1040));
    // The stops are pixel rows, not fractions of the letter height, so they must move together
    // with the word's centre at 300.
    image.paintWith(word, [](int, int y) {
        return gradient({{240, hex(0xFFF3B0)}, {290, hex(0xFFC23D)}, {340, hex(0xFF7A3D)}, {360, hex(0xF2457A)}},
                        static_cast<float>(y));
    });
    image.paint(textMask(kEdge, big, "DEMOSYSTEM", 36.0f, 256, 395, 12.0f), hex(0xA8ECFF));
    image.paint(textMask(kEdge, small, "thanks for watching", 24.0f, 256, 450, 4.0f), hex(0xD8C8F0));
    // Comes last so that the stars and the halo fade out at the border too.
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
    // Lines are placed at 130, 180 and so on down to 380. The literal 6 has to match the number of
    // entries in lines.
    for (int i = 0; i < 6; ++i)
        font.drawCentred(text, lines[i], 30.0f, 256, 130.0f + 50.0f * static_cast<float>(i), 2.0f);
    image.paint(text, hex(0xF0E6FF));
    image.darken(edgeFade(kEdge, kEdge, 1.0f, 12.0f));
    return image;
}

}  // namespace content

// The show's name: the title lettering, its glow, the loading card and the
// closing logo share one design of "VROK" over "DEMOSYSTEM".
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"

#include "tools/content/drawing/Noise.h"

#include <cmath>

namespace content {
namespace {

constexpr int kEdge = 512;

// Masks of the name, centred on (cx, cy) at the given scale (1 = title size).
struct NameMasks {
    Plane word;     // "VROK"
    Plane rim;      // "VROK" grown, for its outline
    Plane sub;      // "DEMOSYSTEM"
    float wordTop;  // rows spanned by "VROK"
    float wordBottom;
};

NameMasks nameMasks(float cx, float cy, float k) {
    const Font big(fonts::kGothicDemi);
    const float wordSize = 190.0f * k, subSize = 40.0f * k;
    const float wordCy = cy - 26.0f * k, subCy = cy + 72.0f * k;
    NameMasks m{textMask(kEdge, big, "VROK", wordSize, cx, wordCy, 6.0f * k),
                textMask(kEdge, big, "VROK", wordSize, cx, wordCy, 6.0f * k, 7.0f * k),
                textMask(kEdge, big, "DEMOSYSTEM", subSize, cx, subCy, 13.0f * k), 0.0f, 0.0f};
    const TextBox box = big.box("VROK", wordSize, 6.0f * k);
    m.wordTop = wordCy - box.height() / 2.0f;
    m.wordBottom = wordCy + box.height() / 2.0f;
    return m;
}

// Warm candy gradient from the top of the word to its bottom.
Rgb wordColour(float t) {
    return gradient({{0.0f, hex(0xFFF3B0)}, {0.35f, hex(0xFFC23D)}, {0.7f, hex(0xFF7A3D)}, {1.0f, hex(0xF2457A)}}, t);
}

void paintName(Image& image, const NameMasks& m, float brightness) {
    image.paint(m.rim, scale(hex(0x7A1248), brightness));
    const float span = m.wordBottom - m.wordTop;
    image.paintWith(
        m.word, [&](int, int y) { return scale(wordColour((static_cast<float>(y) - m.wordTop) / span), brightness); });
    // A thin bright line along the upper inside of each letter.
    Plane shine(kEdge, kEdge);
    for (int y = 4; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) shine.at(x, y) = m.word.at(x, y) * (1.0f - m.word.at(x, y - 4));
    }
    image.paint(shine, scale(hex(0xFFFFF0), brightness), 0.55f);
    image.paint(m.sub, scale(hex(0xA8ECFF), brightness));
}

}  // namespace

Image makeTitle() {
    Image image(kEdge, kEdge, hex(0x000000));
    // The title quad is drawn half a unit low: row 128 lands on the middle of the screen.
    const NameMasks m = nameMasks(256.0f, 140.0f, 0.78f);
    paintName(image, m, 1.0f);
    Rng rng(0x7171E);
    const Rgb tints[3] = {hex(0xFFE9A8), hex(0xA8ECFF), hex(0xFFB0D0)};
    for (int i = 0; i < 14; ++i) {
        const float x = rng.uniform(40.0f, 472.0f), y = rng.uniform(20.0f, 250.0f);
        if (m.rim.at(static_cast<int>(x), static_cast<int>(y)) > 0.0f) continue;
        addGlint(image, x, y, rng.uniform(5.0f, 12.0f), tints[i % 3], rng.uniform(0.35f, 0.8f));
    }
    image.darken(edgeFade(kEdge, kEdge, 2.0f, 6.0f));
    return image;
}

Image makeTitleGlow() {
    // Added ten times at growing sizes: kept dim, and black well inside the edges.
    Image image(kEdge, kEdge, hex(0x000000));
    const NameMasks m = nameMasks(256.0f, 140.0f, 0.78f);
    Plane wide = m.rim;
    wide.maxWith(m.sub);
    Plane tight = wide;
    blur(wide, 18.0f);
    blur(tight, 6.0f);
    image.glow(wide, hex(0xFF4A50), 0.045f);
    image.glow(tight, hex(0xFF9A3C), 0.03f);
    image.darken(edgeFade(kEdge, kEdge, 6.0f, 60.0f));
    return image;
}

Image makeLoading() {
    Image image(kEdge, kEdge);
    image.fill([](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.45f);
        return mix(hex(0x2A1240), hex(0x07030E), smoothstep(0.0f, 0.7f, r));
    });
    addStars(image, 260, 0x10AD, 0.8f, false);
    const NameMasks m = nameMasks(256.0f, 220.0f, 0.8f);
    Plane halo = m.rim;
    blur(halo, 14.0f);
    image.glow(halo, hex(0xFF6A3C), 0.35f);
    paintName(image, m, 1.0f);
    const Font font(fonts::kGothicBook);
    image.paint(textMask(kEdge, font, "loading", 26.0f, 256.0f, 392.0f, 6.0f), hex(0xD8C8F0));
    for (int i = 0; i < 3; ++i) {
        Plane dot(kEdge, kEdge);
        drawDisc(dot, {226.0f + 30.0f * static_cast<float>(i), 428.0f}, 5.0f);
        image.paint(dot, mix(hex(0xFFC23D), hex(0xF2457A), static_cast<float>(i) / 2.0f));
    }
    image.darken(edgeFade(kEdge, kEdge, 1.0f, 10.0f));
    return image;
}

}  // namespace content

// Six greetings cards, each the name of an imaginary group in big letters on
// its own colours and motif, inside a frame of one dark colour (the card's
// thin sides take their colour from it); and the pulsing background.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"
#include "tools/content/meshes/Layouts.h"

#include "tools/content/drawing/Noise.h"

#include <cmath>
#include <string>

namespace content {
namespace {

constexpr int kEdge = card::kEdge;
const Rgb kFrameColour = hex(0x1A0F2E);

struct CardStyle {
    const char* line1;
    const char* line2;
    Rgb top, bottom;  // background gradient
    Rgb ink, rim;     // lettering and its outline
    int motif;        // 0 lanterns, 1 waves, 2 pixels, 3 comets, 4 apples, 5 diamonds
    std::uint64_t seed;
};

void addMotif(Image& image, const CardStyle& s) {
    Rng rng(s.seed);
    Plane m(kEdge, kEdge);
    for (int i = 0; i < 18; ++i) {
        const Point p{rng.uniform(40, 472), rng.uniform(40, 472)};
        const float r = rng.uniform(8, 22);
        switch (s.motif) {
        case 0:
            drawDisc(m, p, r * 0.6f, 6.0f);
            break;
        case 1:
            drawSegment(m, p, {p.x + 3 * r, p.y - r * 0.4f}, 3.0f);
            break;
        case 2:
            drawBox(m, p, r * 0.5f, r * 0.5f, 0.0f);
            break;
        case 3:
            drawSegment(m, p, {p.x - 4 * r, p.y - 2 * r}, r * 0.18f, 8.0f);
            drawDisc(m, p, r * 0.35f);
            break;
        case 4:
            drawDisc(m, p, r * 0.7f);
            break;
        default:
            drawBox(m, p, r * 0.5f, r * 0.5f, 0.0f, 0.7853982f);
            break;
        }
    }
    image.paint(m, mix(s.top, hex(0xFFFFFF), 0.35f), 0.45f);
}

Image greet(const CardStyle& s) {
    Image image(kEdge, kEdge, kFrameColour);
    Plane inner(kEdge, kEdge);
    drawBox(inner, {256, 256}, 256 - card::kFrame, 256 - card::kFrame, 26.0f);
    Image face(kEdge, kEdge);
    face.fill([&](float, float v) { return mix(s.top, s.bottom, v); });
    addMotif(face, s);
    const Font font(fonts::kGothicDemi);
    const Font small(fonts::kGothicBook);
    const float size = 118.0f;
    // The larger of the two lines sets the size, so both fit within the frame.
    const float widest = std::max(font.box(s.line1, size).width(), font.box(s.line2, size).width());
    const float k = std::min(1.0f, 400.0f / widest);
    Plane letters = textMask(kEdge, font, s.line1, size * k, 256, 215);
    letters.maxWith(textMask(kEdge, font, s.line2, size * k, 256, 215 + 118 * k));
    Plane rim = textMask(kEdge, font, s.line1, size * k, 256, 215, 0.0f, 7.0f);
    rim.maxWith(textMask(kEdge, font, s.line2, size * k, 256, 215 + 118 * k, 0.0f, 7.0f));
    Plane shadow = rim;
    blur(shadow, 6.0f);
    face.paint(shadow, hex(0x000000), 0.35f);
    face.paint(rim, s.rim);
    face.paint(letters, s.ink);
    face.paint(textMask(kEdge, small, "greetings to", 30.0f, 256, 92, 6.0f), s.ink, 0.85f);
    image.paintWith(inner, [&](int x, int y) { return face.rgb(x, y); });
    return image;
}

}  // namespace

Image makeGreet1() {
    return greet({"Lantern", "Moths", hex(0xFFC46B), hex(0xE0663A), hex(0x2A1030), hex(0xFFF1D0), 0, 0x6101});
}
Image makeGreet2() {
    return greet({"Cobalt", "Otters", hex(0x4FB6FF), hex(0x1F3C9E), hex(0xFFFFFF), hex(0x13225E), 1, 0x6102});
}
Image makeGreet3() {
    return greet({"Pixel", "Pudding", hex(0xFFD6E8), hex(0xFF8FC0), hex(0x5A2A1A), hex(0xFFF6EE), 2, 0x6103});
}
Image makeGreet4() {
    return greet({"Sofa", "Comets", hex(0x5B3BA8), hex(0x1A1240), hex(0xFFE066), hex(0x2A1050), 3, 0x6104});
}
Image makeGreet5() {
    return greet({"Tin", "Orchard", hex(0xB8F5D0), hex(0x4CC79A), hex(0x0E4A46), hex(0xF2FFF8), 4, 0x6105});
}
Image makeGreet6() {
    return greet({"Velvet", "Gnu", hex(0xC2304E), hex(0x5A0E2A), hex(0xFFD36B), hex(0x3A0818), 5, 0x6106});
}

Image makeGreetBackground() {
    // Shown behind the cards, scaled by up to a tenth: soft light and bokeh
    // on warm violet, fading to black at the edges of the quad.
    Image image(kEdge, kEdge);
    image.fill([](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        const float rays = 0.5f + 0.5f * std::sin(std::atan2(v - 0.5f, u - 0.5f) * 12.0f);
        Rgb c = mix(hex(0x5A2A7A), hex(0x1A0A2E), smoothstep(0.0f, 0.6f, r));
        return add(c, scale(hex(0x3A1E5A), 0.5f * rays * (1.0f - smoothstep(0.1f, 0.55f, r))));
    });
    Rng rng(0xB0C);
    const Rgb tints[3] = {hex(0xFF7EB9), hex(0x7FD8FF), hex(0xFFD36B)};
    for (int i = 0; i < 40; ++i) {
        Plane dot(kEdge, kEdge);
        drawDisc(dot, {rng.uniform(0, kEdge), rng.uniform(0, kEdge)}, rng.uniform(10, 38), 6.0f);
        image.glow(dot, tints[i % 3], rng.uniform(0.08f, 0.22f));
    }
    image.darken(edgeFade(kEdge, kEdge, 2.0f, 40.0f));
    return image;
}

}  // namespace content

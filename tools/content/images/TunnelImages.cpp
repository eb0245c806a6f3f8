// The tunnel wall, the highlight added to the candy, and the candy's wrapper.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"
#include "tools/content/meshes/Layouts.h"

#include "tools/content/drawing/Noise.h"

#include <cmath>

namespace content {
namespace {

// Distance from x to the nearest whole multiple of `step` (x and step in the same units).
float toGrid(float x, float step) {
    const float f = x / step - std::floor(x / step);
    return std::fmin(f, 1.0f - f) * step;
}

}  // namespace

Image makeTunnelWall() {
    // u runs along the tube, v around it. The picture repeats on the mesh
    // with its first and last texels on the same line, so every feature has
    // a period of 255 texels (a = 0..1 over the texel centres).
    constexpr int kEdge = 256;
    Image image(kEdge, kEdge);
    for (int y = 0; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) {
            const float a = static_cast<float>(x) / (kEdge - 1), b = static_cast<float>(y) / (kEdge - 1);
            const float panel = 0.5f + 0.5f * noise2(a * 4.0f, b * 8.0f, 0x7A1, 4);
            Rgb c = mix(hex(0x1A1240), hex(0x2C1F63), panel);
            const float seam = std::fmin(toGrid(a, 0.25f) * 4.0f, toGrid(b, 0.125f) * 8.0f);
            c = mix(hex(0x0C0820), c, smoothstep(0.02f, 0.06f, seam));
            // Two neon hoops across the tube: magenta, then cyan.
            const float hoopA = std::exp(-std::pow(toGrid(a - 0.25f, 1.0f) / 0.03f, 2.0f));
            const float hoopB = std::exp(-std::pow(toGrid(a - 0.75f, 1.0f) / 0.03f, 2.0f));
            c = add(c, scale(hex(0xFF3FA4), 1.1f * hoopA));
            c = add(c, scale(hex(0x3FE0FF), 1.1f * hoopB));
            c = add(c, scale(hex(0xFFFFFF), 0.5f * (std::pow(hoopA, 6.0f) + std::pow(hoopB, 6.0f))));
            // Rows of small warm lamps running along the tube.
            const float lampRow = toGrid(b - 0.0625f, 0.25f) * 4.0f;
            const float lampCol = toGrid(a, 0.0625f) * 16.0f;
            c = add(c, scale(hex(0xFFC85A), std::exp(-(lampRow * lampRow + lampCol * lampCol) / 0.004f)));
            image.set(x, y, c);
        }
    }
    return image;
}

Image makeEnvHighlight() {
    // Added to the candy where it passes through the first unit square of
    // eye space; black at the edges, which the clamp repeats outside it.
    constexpr int kEdge = 64;
    Image image(kEdge, kEdge);
    image.fill([](float u, float v) {
        const float wide = std::exp(-(std::pow(u - 0.45f, 2.0f) + std::pow(v - 0.42f, 2.0f)) / 0.045f);
        const float spot = std::exp(-(std::pow(u - 0.36f, 2.0f) + std::pow(v - 0.32f, 2.0f)) / 0.006f);
        const float edge = smoothstep(0.0f, 0.12f, std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v)));
        return scale(add(scale(hex(0xC8B8FF), 0.55f * wide), scale(hex(0xFFFFFF), 0.6f * spot)), edge);
    });
    return image;
}

Image makeWrapper() {
    Image image(candy::kEdge, candy::kEdge);
    // Body: a goes once around (wrapping), b along the sweet from end to end.
    paintRegion(image, candy::kBody, [](RegionTexel t) {
        const float a = t.a, b = t.b;
        const float s = a * 4.0f + b * 1.5f;
        const float f = s - std::floor(s);
        Rgb c = f < 0.42f ? hex(0xFF3F8E) : (f < 0.5f ? hex(0xFFF4E0) : (f < 0.92f ? hex(0xFFD23F) : hex(0xFFF4E0)));
        const float dots = std::sin(a * 6.28318531f * 24.0f) * std::sin(b * 3.14159265f * 12.0f);
        if (f >= 0.5f && f < 0.92f && dots > 0.85f) c = hex(0xFF7EB9);
        const float ends = std::fmin(b, 1.0f - b);
        return scale(c, 0.7f + 0.3f * smoothstep(0.0f, 0.2f, ends));
    });
    // Wrapper ends: a around with the ten pleats, b from the neck to the tip.
    paintRegion(image, candy::kWrapper, [](RegionTexel t) {
        const float a = t.a, b = t.b;
        const float pleat = std::cos(10.0f * a * 6.28318531f + 6.0f * b);
        Rgb c = mix(hex(0x7FD8FF), hex(0xC9A8FF), 0.5f + 0.5f * std::sin(a * 6.28318531f * 2.0f + b * 3.0f));
        c = mix(c, hex(0xFFFFFF), smoothstep(0.6f, 0.95f, pleat) * 0.8f);
        c = mix(c, hex(0x3A2A70), smoothstep(-0.6f, -0.95f, pleat) * 0.6f);
        return scale(c, 0.65f + 0.35f * b);
    });
    return image;
}

}  // namespace content

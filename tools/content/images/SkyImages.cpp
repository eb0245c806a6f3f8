// Night skies: the star field of the sky sphere and the aurora behind the
// candy chain.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"

#include "tools/content/drawing/Noise.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Periodic noise (period 4 in u and v) made invariant under quarter turns
// about the middle of the period square (2, 2): the mean of the four turned
// copies, stretched back to about the contrast of one.
float quarterTurnFbm(float u, float v, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) {
        sum += fbm2(u, v, octaves, seed, 4);
        const float turned = 4.0f - v;
        v = u, u = turned;
    }
    return 0.45f * sum;
}

// Noise over the sky tile, a and b from 0 to 1 across it: free in the
// middle, the quarter-turn one from a fifth of the way in to the edges, so
// any edge of one copy joins any edge of another without a step or a kink.
float skyNoise(float a, float b, int octaves, std::uint32_t seed) {
    const float u = a * 4.0f, v = b * 4.0f;
    const float inset = std::min(std::min(a, 1.0f - a), std::min(b, 1.0f - b));
    const float w = 1.0f - smoothstep(0.2f, 0.4f, inset);
    // Scaled back to one noise's contrast where the two cross-fade.
    const float mixed = (1.0f - w) * fbm2(u, v, octaves, seed, 4) + w * quarterTurnFbm(u, v, octaves, seed);
    return std::max(-1.0f, std::min(1.0f, mixed / std::hypot(w, 1.0f - w)));
}

}  // namespace

Image makeNightSky() {
    // Every face of the sky's cube shows the whole picture, turned whichever
    // way; the nebula's edges match in any pairing (see skyNoise). The texel
    // centres of the first and last rows and columns meet at the seams.
    constexpr int kEdge = 256;
    const float last = static_cast<float>(kEdge - 1);
    Image image(kEdge, kEdge);
    for (int y = 0; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) {
            const float a = static_cast<float>(x) / last, b = static_cast<float>(y) / last;
            const float cloud = 0.5f + 0.5f * skyNoise(a, b, 5, 1);
            const float veil = 0.5f + 0.5f * skyNoise(a, b, 4, 12);
            Rgb c = mix(hex(0x060818), hex(0x0E1030), veil);
            c = add(c, scale(hex(0x5A2A7A), 0.55f * smoothstep(0.5f, 0.85f, cloud)));
            c = add(c, scale(hex(0x1E6A7A), 0.5f * smoothstep(0.5f, 0.85f, veil) * (1.0f - cloud)));
            image.set(x, y, c);
        }
    }
    // Stars are points and need not repeat: they stay clear of the edges,
    // where a star would be cut off by the seam.
    Image stars(kEdge, kEdge, {}, 1.0f);
    addStars(stars, 420, 0x57A25, 1.0f, false);
    stars.darken(edgeFade(kEdge, kEdge, 3.0f, 4.0f));
    for (int y = 0; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) image.set(x, y, add(image.rgb(x, y), stars.rgb(x, y)));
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
            const float dx = (static_cast<float>(x) + 0.5f) / kEdge - 0.5f,
                        dy = (static_cast<float>(y) + 0.5f) / kEdge - 0.5f;
            const float r = std::hypot(dx, dy), angle = std::atan2(dy, dx);
            const float swirl = angle + 2.2f * r;
            // Noise read on a circle around the centre, so it has no seam.
            const float cx = std::cos(swirl) * 2.0f, cy = std::sin(swirl) * 2.0f;
            const float curtain = 0.5f + 0.5f * fbm3(cx, cy, r * 6.0f, 4, 0xA0A);
            const float rays = std::pow(
                0.5f + 0.5f * std::sin(swirl * 9.0f + 3.0f * fbm3(cx * 0.5f, cy * 0.5f, r * 5.0f, 3, 0xA0B)), 3.0f);
            const float band = std::exp(-std::pow((r - 0.16f) / 0.09f, 2.0f));
            Rgb c = mix(hex(0x0A1030), hex(0x04061A), smoothstep(0.0f, 0.5f, r));
            const Rgb light = gradient(
                {{0.0f, hex(0x9BFFB0)}, {0.12f, hex(0x3FE0A0)}, {0.22f, hex(0x2FB8C8)}, {0.32f, hex(0xB05FE0)}}, r);
            c = add(c, scale(light, (0.25f + 0.9f * rays * curtain) * (0.35f + band)));
            c = add(c, scale(hex(0xFFFFFF), 0.25f * std::exp(-r * r / 0.0025f)));
            image.set(x, y, c);
        }
    }
    addStars(image, 140, 0xA0C, 0.7f, false);
    return image;
}

}  // namespace content

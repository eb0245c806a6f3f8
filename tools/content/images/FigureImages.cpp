// Skins of the city and the cat.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"
#include "tools/content/meshes/Layouts.h"

#include "tools/content/drawing/Noise.h"

#include <cmath>

namespace content {
namespace {

// A facade: windows on a grid counted from the bottom left (bx, by in texels).
void paintFacade(Image& image, const TexelBox& box, Rgb wall, Rgb lit, std::uint32_t seed, bool bands) {
    paintRegion(image, box, [&](RegionTexel t) {
        // The region's last texel row gets by = 0, so windows line up with the ground whatever the
        // facade's height.
        const int bx = t.x, by = static_cast<int>(box.y1 - box.y0) - 1 - t.y;  // from the bottom up
        const float v = t.b;
        const int col = bx / static_cast<int>(city::kWindowPitch), row = by / static_cast<int>(city::kWindowPitch);
        const float fx = static_cast<float>(bx % static_cast<int>(city::kWindowPitch));
        const float fy = static_cast<float>(by % static_cast<int>(city::kWindowPitch));
        Rgb c =
            scale(wall, 0.9f + 0.1f * noise2(static_cast<float>(bx) * 0.1f, static_cast<float>(by) * 0.1f, seed, 0));
        // Banded facades ignore fx, which joins the windows of a floor into one strip 8 texels
        // high; the others get separate windows 10 by 11 texels.
        const bool window = bands ? (fy >= 6 && fy < 14) : (fx >= 5 && fx < 15 && fy >= 5 && fy < 16);
        if (window && row >= 1) {
            // One hash settles both whether a window is lit and how pale it is, so a seed repeats
            // the same facade. With h = 205, 205 % 100 = 5 is below 62, so it is lit, and 205 % 7
            // = 2 mixes in 2/14 of white. Bands hash column 0 throughout, so a whole floor is lit
            // or dark together.
            const std::uint32_t h = hashInts(bands ? 0 : col, row, 0, seed);
            const bool on = (h % 100u) < (bands ? 80u : 62u);
            const Rgb dark = scale(wall, 0.45f);
            c = on ? mix(lit, hex(0xFFFFFF), static_cast<float>(h % 7u) / 14.0f) : dark;
        }
        if (row == 0 && fy < 12 && !bands) c = scale(wall, 0.6f);  // ground floor
        // Darker near the ground, as under an open sky.
        return scale(c, 0.55f + 0.45f * smoothstep(1.0f, 0.6f, v));
    });
}

}  // namespace

// The three facades share one painter but have their own seeds, so their lit windows differ. The
// fill colour stays wherever no region is painted.
Image makeCitySkin() {
    Image image(city::kEdge, city::kEdge, hex(0x202030));
    paintFacade(image, city::kFacadeViolet, hex(0x5B4490), hex(0xFFD36B), 0xF1, false);
    paintFacade(image, city::kFacadeTeal, hex(0x2C7A8C), hex(0x9FF3FF), 0xF2, true);
    paintFacade(image, city::kFacadeBrick, hex(0xB0583F), hex(0xFFB35C), 0xF3, false);
    paintRegion(image, city::kRoof, [](RegionTexel t) {
        const int bx = t.x, by = t.y;
        const float u = t.a, v = t.b;
        const float rim = std::fmin(std::fmin(u, 1 - u), std::fmin(v, 1 - v));
        Rgb c = mix(hex(0x6E7394), hex(0x4A4E6A), 0.5f + 0.5f * noise2(u * 6, v * 6, 0x12, 6));
        // Blocks of 16 texels whose indices add up to a multiple of 5 form diagonal rows: bx = 40,
        // by = 50 gives 2 + 3 = 5. The rim test keeps them off the border.
        if ((bx / 16 + by / 16) % 5 == 0 && rim > 0.15f) c = hex(0x8A8FAE);
        return mix(hex(0xA8ACC8), c, smoothstep(0.04f, 0.08f, rim));
    });
    paintRegion(image, city::kGround, [](RegionTexel t) {
        const float u = t.a, v = t.b;
        // u runs around the plaza, v from its middle (0) to its rim (1).
        const float ring = v * 7.0f - std::floor(v * 7.0f);
        const float spoke = u * 24.0f - std::floor(u * 24.0f);
        Rgb c = mix(hex(0xB9B3D6), hex(0x9C95BD), 0.5f + 0.5f * noise2(u * 24, v * 8, 0x13, 24));
        // Lines take the first 8 % of each ring and 5 % of each spoke. Spokes start beyond v =
        // 0.3, as they would crowd together near the middle.
        if (ring < 0.08f || (spoke < 0.05f && v > 0.3f)) c = hex(0x7C769E);
        // Mixed in after the lines, so the green rim covers them too.
        c = mix(c, hex(0x3E9A56), smoothstep(0.78f, 0.84f, v));
        return mix(hex(0xFFE6A0), c, smoothstep(0.0f, 0.12f, v));
    });
    paintRegion(image, city::kGlass, [](RegionTexel t) {
        const float u = t.a, v = t.b;
        const float streak = std::sin(u * 40.0f) * 0.5f + 0.5f;
        return mix(mix(hex(0xBFF6FF), hex(0x2E8FB0), v), hex(0xE8FFFF), 0.25f * streak * (1 - v));
    });
    paintRegion(image, city::kMetal, [](RegionTexel t) {
        const float u = t.a, v = t.b;
        Rgb c = mix(hex(0xE6E8F5), hex(0x7A7E98), std::fabs(u - 0.35f) * 1.6f);
        return v < 0.12f ? hex(0xFF4A5A) : c;
    });
    paintRegion(image, city::kSign, [](RegionTexel t) { return mix(hex(0xFF5FA8), hex(0xFFB0D8), t.b); });
    return image;
}

}  // namespace content

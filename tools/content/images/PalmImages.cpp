// The palm tree's skin: bark rings, two sides of a frond, coconuts, crown.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"
#include "tools/content/meshes/Layouts.h"

#include "tools/content/drawing/Noise.h"

#include <cmath>

namespace content {

Image makePalmSkin() {
    Image image(palm::kEdge, palm::kEdge);
    // The texel rectangles come from the palm layout; texels outside the five painted here keep
    // the image's initial colour.
    paintRegion(image, palm::kTrunk, [](RegionTexel p) {
        const float u = p.a, v = p.b;
        // v = 0 at the crown, 1 at the foot; rings every 1/14 of the height.
        const float ringPos = v * 14.0f + 0.15f * std::sin(u * 6.2831853f * 2.0f);
        // Distance to the nearest ring, 0 to 0.5. At u = 0, v = 0.5 gives ringPos 7 and a dark
        // groove, while 7.5 is plain bark. The wobble makes two whole waves around the trunk, so
        // it meets itself at u = 0 and 1.
        const float ring = std::fabs(ringPos - std::round(ringPos));
        const float grain = 0.5f + 0.5f * noise2(u * 16.0f, v * 60.0f, 0xBA4, 16);
        Rgb c = mix(hex(0xB07A45), hex(0x7A4E2A), grain * 0.6f);
        c = mix(hex(0x4A2E18), c, smoothstep(0.03f, 0.12f, ring));
        return scale(c, 1.05f - 0.35f * v);
    });
    const auto leaf = [](float u, float v, Rgb light, Rgb dark) {
        // 0 on the midrib, 1 at either side edge, which mirrors the two halves of the frond.
        const float across = std::fabs(u - 0.5f) * 2.0f;
        // Leaflets: lines running out from the midrib towards the tip.
        const float slant = v * 26.0f - across * 3.0f;
        const float gap = std::fabs(slant - std::round(slant));
        Rgb c = mix(light, dark, across * 0.7f + 0.3f * v);
        // Even in the middle of a gap 0.4 of the leaf colour stays, so the lines are soft.
        c = mix(scale(dark, 0.6f), c, smoothstep(0.04f, 0.16f, gap) * 0.6f + 0.4f);
        // Laid on last so that the midrib covers the leaflet lines; it is gone 0.03 of the width
        // from the middle.
        return mix(hex(0xD8E87A), c, smoothstep(0.02f, 0.06f, across));
    };
    // Both sides use the same pattern and differ only in their greens.
    paintRegion(image, palm::kLeafTop, [&](RegionTexel p) { return leaf(p.a, p.b, hex(0x5FD855), hex(0x2E9E3E)); });
    paintRegion(image, palm::kLeafBottom, [&](RegionTexel p) { return leaf(p.a, p.b, hex(0x3A9A45), hex(0x1D6A30)); });
    paintRegion(image, palm::kCoconut, [](RegionTexel p) {
        const float u = p.a, v = p.b;
        const float n = 0.5f + 0.5f * noise2(u * 8.0f, v * 8.0f, 0xC0C0, 8);
        return scale(mix(hex(0x8A6A2E), hex(0x5E4522), n), 1.1f - 0.4f * v);
    });
    paintRegion(image, palm::kCrown, [](RegionTexel p) {
        const float u = p.a, v = p.b;
        // The noise shifts the phase of the sine, so the fibres waver instead of running straight.
        const float fibre = 0.5f + 0.5f * std::sin(u * 80.0f + 4.0f * noise2(u * 6.0f, v * 6.0f, 0xF1B, 6));
        return scale(mix(hex(0x6B7A2E), hex(0x8A6A36), fibre), 1.1f - 0.3f * v);
    });
    return image;
}

}  // namespace content

// The cat's skin: a ginger tabby with a white chest, muzzle and paws, green
// eyes. The head and muzzle are painted from the 3D point each texel lands
// on, so the face keeps its shape where the ellipsoid's mapping stretches.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"
#include "tools/content/meshes/Layouts.h"

#include "tools/content/drawing/Noise.h"
#include "tools/content/geometry/Math3D.h"

#include <cmath>

namespace content {
namespace {

// The direction of the ellipsoid point at (a, b), as the mesh maps it.
Vec3 direction(float a, float b) {
    const float phi = a * 6.28318531f, theta = b * 3.14159265f;
    return {-std::sin(theta) * std::sin(phi), std::sin(theta) * std::cos(phi), std::cos(theta)};
}

const Rgb kFur = hex(0xF29A45), kStripe = hex(0xB8561E), kWhite = hex(0xFFF4EA), kPink = hex(0xFF8FA8);

// Tabby stripes across `along`, wobbling with `wobble`; 0..1 strength.
float stripes(float along, float wobble, std::uint32_t seed) {
    const float s = std::sin(along + 1.2f * noise2(wobble * 3.0f, along * 0.3f, seed, 0));
    return smoothstep(0.35f, 0.75f, s);
}

Rgb eye(Vec3 d, float side) {
    const Vec3 centre = normalized({side * 0.42f, -0.86f, 0.2f});
    const float dx = (d.x - centre.x) / 0.16f, dz = (d.z - centre.z) / 0.2f;
    const float r = std::sqrt(dx * dx + dz * dz);
    if (r > 1.15f || d.y > 0.0f) return {-1, 0, 0};  // only on the face side
    if (r > 1.0f) return hex(0x3A1E10);
    if (std::fabs(dx) < 0.22f * (1.0f - dz * dz) && std::fabs(dz) < 0.85f) return hex(0x141018);
    if (std::hypot(dx + 0.35f, dz - 0.4f) < 0.22f) return hex(0xFFFFFF);
    return mix(hex(0xB8F060), hex(0x3E9A2A), clamp01(r + 0.3f * dz));
}

}  // namespace

Image makeCatSkin() {
    Image image(cat::kEdge, cat::kEdge, kFur);
    paintRegion(image, cat::kBody, [](RegionTexel t) {
        const float a = t.a, b = t.b;
        const float back = 0.5f + 0.5f * std::cos(a * 6.28318531f);  // 1 at the back, 0 at the chest
        Rgb c = mix(kFur, kStripe, stripes(b * 30.0f, a * 6.0f, 0xCA7) * (0.3f + 0.7f * back));
        const float chest = smoothstep(0.16f, 0.08f, std::fabs(a - 0.5f)) * smoothstep(0.85f, 0.5f, b);
        c = mix(c, kWhite, chest);
        return scale(c, 1.08f - 0.35f * b * b);
    });
    paintRegion(image, cat::kHead, [](RegionTexel t) {
        const float a = t.a, b = t.b;
        const Vec3 d = direction(a, b);
        Rgb c = kFur;
        if (d.z > 0.25f)
            c = mix(c, kStripe, stripes(d.x * 28.0f + 1.6f, d.z * 3.0f, 0xCA8) * smoothstep(0.25f, 0.6f, d.z));
        c = mix(c, kWhite, smoothstep(-0.05f, -0.3f, d.z) * smoothstep(-0.3f, -0.7f, d.y));
        for (const float side : {-1.0f, 1.0f}) {
            const Rgb e = eye(d, side);
            if (e.r >= 0.0f) c = e;
        }
        return scale(c, 1.1f - 0.25f * b);
    });
    paintRegion(image, cat::kMuzzle, [](RegionTexel t) {
        const float a = t.a, b = t.b;
        const Vec3 d = direction(a, b);
        Rgb c = kWhite;
        if (std::hypot(d.x * 1.3f, d.z - 0.72f) < 0.3f && d.y < 0.0f) c = kPink;  // nose
        if (d.y < -0.2f && d.z < 0.45f && d.z > -0.2f && std::fabs(std::fabs(d.x) - 0.18f + d.z * 0.3f) < 0.05f) {
            c = hex(0x8A4A3A);  // mouth
        }
        return c;
    });
    paintRegion(image, cat::kPaw, [](RegionTexel t) {
        const float b = t.b;
        return scale(kWhite, 1.0f - 0.25f * b);
    });
    paintRegion(image, cat::kLimb, [](RegionTexel t) {
        const float a = t.a, b = t.b;
        return mix(kFur, kStripe, stripes(b * 24.0f, a * 4.0f, 0xCA9) * 0.5f);
    });
    paintRegion(image, cat::kTail, [](RegionTexel t) {
        const float a = t.a, b = t.b;
        // b runs from the root to the tip.
        Rgb c = mix(kFur, kStripe, stripes(b * 40.0f, a * 3.0f, 0xCAA));
        return mix(c, kStripe, smoothstep(0.85f, 0.95f, b));
    });
    paintRegion(image, cat::kEarOuter, [](RegionTexel t) {
        const float b = t.b;
        return scale(kFur, 0.8f + 0.3f * b);
    });
    paintRegion(image, cat::kEarInner, [](RegionTexel t) {
        const float a = t.a, b = t.b;
        return mix(kPink, hex(0xFFD0DC), smoothstep(0.4f, 0.0f, std::fabs(a - 0.5f)) * b);
    });
    return image;
}

}  // namespace content

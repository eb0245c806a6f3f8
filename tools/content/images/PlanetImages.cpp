// The three planet surfaces, painted over the sphere they are mapped on, so
// they are seamless around it and undistorted at the poles. The figures
// stand at the top (+Y): each planet has solid ground there.
#include "tools/content/images/Images.h"

#include "tools/content/drawing/Noise.h"
#include "tools/content/geometry/SphereMap.h"

#include <cmath>

namespace content {
namespace {

constexpr int kEdge = 256;

template <class F>
Image paintSphere(F&& colourAt) {
    Image image(kEdge, kEdge);
    for (int y = 0; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) image.set(x, y, colourAt(sphereTexelPoint(x, y, kEdge)));
    }
    return image;
}

// 1 at the top of the planet, 0 below `reach` (a height on the unit sphere).
float topCap(const Vec3& p, float reach) { return smoothstep(reach, reach + 0.12f, p.y); }

}  // namespace

Image makePlanetTropical() {
    return paintSphere([](Vec3 p) {
        float h = fbm3(p.x * 2.0f, p.y * 2.0f, p.z * 2.0f, 4, 0x7209, 0.45f) + 0.55f * topCap(p, 0.8f) - 0.08f;
        const float clouds = smoothstep(0.08f, 0.32f, fbm3(p.x * 3.0f + 7.0f, p.y * 6.0f, p.z * 3.0f, 4, 0xC10D));
        Rgb c;
        if (h < 0.0f) {
            c = gradient(
                {{-0.4f, hex(0x0A3A8C)}, {-0.12f, hex(0x1270C2)}, {-0.03f, hex(0x1DB4CC)}, {0.0f, hex(0x6FE6D6)}}, h);
        } else {
            const float grain = 0.5f + 0.5f * noise3(p.x * 30.0f, p.y * 30.0f, p.z * 30.0f, 0x6A11);
            c = gradient({{0.0f, hex(0xF3DFA2)},
                          {0.05f, hex(0xE8CF86)},
                          {0.08f, hex(0x58B947)},
                          {0.3f, hex(0x2E8B3A)},
                          {0.5f, hex(0x1E6B35)}},
                         h);
            c = scale(c, 0.85f + 0.3f * grain);
        }
        return mix(c, hex(0xF4FBFF), 0.85f * clouds * (1.0f - topCap(p, 0.7f)));
    });
}

Image makePlanetUrban() {
    // A night side seen from space: dark land and seas, cities glowing in
    // clusters, lit highways along great circles, a grey plaza on top.
    const Vec3 roads[4] = {normalized({1, 0.3f, 0.2f}), normalized({-0.2f, 0.4f, 1}), normalized({0.5f, -1, 0.4f}),
                           normalized({0.7f, 0.2f, -0.8f})};
    return paintSphere([&](Vec3 p) {
        const float land = fbm3(p.x * 1.8f, p.y * 1.8f, p.z * 1.8f, 4, 0x0CB5) + 0.15f;
        const float density =
            smoothstep(0.0f, 0.45f, fbm3(p.x * 3.5f + 4.0f, p.y * 3.5f, p.z * 3.5f, 4, 0xBA4C) + 0.1f) *
            smoothstep(0.0f, 0.05f, land);
        Rgb c = land < 0.0f ? mix(hex(0x10184A), hex(0x1E2E70), smoothstep(-0.3f, 0.0f, land))
                            : mix(hex(0x3E3766), hex(0x524880), 0.5f + 0.5f * noise3(p.x * 9, p.y * 9, p.z * 9, 0x2B));
        c = add(c, scale(hex(0xFF8A3A), 0.6f * density * density));
        const float spark = noise3(p.x * 90.0f, p.y * 90.0f, p.z * 90.0f, 0x116);
        c = mix(c, hex(0xFFE7A0), smoothstep(0.18f, 0.38f, spark) * smoothstep(0.1f, 0.6f, density));
        float road = 0.0f;
        for (const Vec3& n : roads) road = std::fmax(road, 1.0f - smoothstep(0.004f, 0.012f, std::fabs(dot(p, n))));
        c = mix(c, hex(0xFFC46A), road * smoothstep(0.0f, 0.05f, land) * 0.8f);
        return mix(c, hex(0x9A9CB8), topCap(p, 0.86f));
    });
}

Image makePlanetCandy() {
    return paintSphere([](Vec3 p) {
        const float swirl =
            std::atan2(p.z, p.x) * 3.0f + p.y * 7.0f + 1.5f * fbm3(p.x * 2.0f, p.y * 2.0f, p.z * 2.0f, 3, 0x5C1);
        const float stripe = smoothstep(-0.15f, 0.15f, std::sin(swirl));
        Rgb c = mix(hex(0xFF7EB9), hex(0xFFC2DD), stripe);
        // Sprinkles: a few bright dots in festive colours.
        const float cell = noise3(p.x * 40.0f, p.y * 40.0f, p.z * 40.0f, 0x5921);
        if (cell > 0.42f) {
            const Rgb sprinkle[4] = {hex(0x7FE3FF), hex(0xFFF27A), hex(0xA9FF8C), hex(0xFFFFFF)};
            const int pick = static_cast<int>(std::fabs(noise3(p.x * 9.0f, p.y * 9.0f, p.z * 9.0f, 0x77)) * 40.0f) % 4;
            c = mix(c, sprinkle[pick], smoothstep(0.42f, 0.5f, cell));
        }
        // Icing on top with soft drips running down.
        const float drip = 0.62f + 0.1f * std::sin(std::atan2(p.z, p.x) * 9.0f);
        const float icing = smoothstep(drip, drip + 0.04f, p.y);
        return mix(c, mix(hex(0xFFF6FA), hex(0xFFE0EE), 0.5f + 0.5f * p.x), icing);
    });
}

}  // namespace content

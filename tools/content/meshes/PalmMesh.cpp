// The palm tree: a leaning trunk, a crown with seven arching fronds and three
// coconuts. Y is up; the base sits 0.33 below the origin, on the planet's
// surface once the scene places it 1.33 above the planet's centre.
#include "tools/content/meshes/Layouts.h"
#include "tools/content/meshes/Meshes.h"

#include "tools/content/geometry/Parts.h"

#include <cmath>

namespace content {
namespace {

UvRect box(const TexelBox& b) { return insetHalfTexel(texelRect(b.x0, b.y0, b.x1, b.y1, palm::kEdge), palm::kEdge); }

// The same rectangle, read from its bottom edge up.
UvRect upwards(const TexelBox& b) {
    const UvRect r = box(b);
    return {r.u0, r.v1, r.u1, r.v0};
}

Vec3 bezier(Vec3 a, Vec3 b, Vec3 c, float t) { return lerp(lerp(a, b, t), lerp(b, c, t), t); }

}  // namespace

MeshBuilder makePalmMesh() {
    MeshBuilder m;
    const Vec3 base{0, -0.36f, 0}, bend{0.02f, 0.06f, 0}, top{0.13f, 0.38f, 0.02f};
    std::vector<Vec3> path;
    std::vector<float> radii;
    for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f;
        path.push_back(bezier(base, bend, top, t));
        radii.push_back(0.058f - 0.026f * t);
    }
    // Flat ends: the first and last rings repeated at radius 0.
    path.insert(path.begin(), base);
    radii.insert(radii.begin(), 0.0f);
    path.push_back(top);
    radii.push_back(0.0f);
    addTube(m, path, radii, 10, upwards(palm::kTrunk));
    addEllipsoid(m, top + Vec3{0, 0.01f, 0}, {0.05f, 0.04f, 0.05f}, 10, 6, box(palm::kCrown));

    for (int k = 0; k < 7; ++k) {
        const float heading = static_cast<float>(k) * 0.8975979f + 0.3f * std::sin(static_cast<float>(k) * 2.1f);
        const Vec3 out{std::cos(heading), 0, std::sin(heading)};
        const Vec3 side{-out.z, 0, out.x};
        const float reach = 0.40f + 0.05f * std::sin(static_cast<float>(k) * 1.7f);
        const float lift = 0.20f + 0.04f * std::cos(static_cast<float>(k) * 1.3f);
        const SurfaceFn at = [=](float a, float b) {
            const float across = a - 0.5f;
            const float width = 0.095f * std::sin(3.14159265f * std::pow(b, 0.75f));
            const float rise = lift * b - (lift + 0.22f) * b * b;
            const float fold = -std::fabs(across) * width * 0.9f;
            return top + out * (0.02f + reach * b) + side * (across * 2.0f * width) + Vec3{0, 0.02f + rise + fold, 0};
        };
        const SurfaceFn up = [=](float a, float b) {
            const float d = 1e-3f;
            Vec3 n = cross(at(std::fmin(a + d, 1.0f), b) - at(std::fmax(a - d, 0.0f), b),
                           at(a, std::fmin(b + d, 1.0f)) - at(a, std::fmax(b - d, 0.0f)));
            if (length(n) < 1e-9f) return Vec3{0, 1, 0};
            return n.y < 0 ? n * -1.0f : n;
        };
        addLeaf(m, 4, 10, at, up, 0.006f, box(palm::kLeafTop), box(palm::kLeafBottom));
    }
    for (int k = 0; k < 3; ++k) {
        const float a = 0.5f + static_cast<float>(k) * 2.0943951f;
        addEllipsoid(m, top + Vec3{0.045f * std::cos(a), -0.035f, 0.045f * std::sin(a)}, {0.034f, 0.038f, 0.034f}, 8, 6,
                     box(palm::kCoconut));
    }
    return m;
}

}  // namespace content

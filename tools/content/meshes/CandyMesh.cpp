// The wrapped sweet: a round body along X with a twisted wrapper end on
// each side, pleated and flaring, closed at the tips. 1.9 long, 0.64 thick.
#include "tools/content/meshes/Layouts.h"
#include "tools/content/meshes/Meshes.h"

#include "tools/content/drawing/Plane.h"
#include "tools/content/geometry/Parts.h"

#include <cmath>

namespace content {
namespace {

UvRect box(const TexelBox& b) { return insetHalfTexel(texelRect(b.x0, b.y0, b.x1, b.y1, candy::kEdge), candy::kEdge); }

// Radius of the wrapper end at distance s (0 at the body, 1 at the tip) and
// angle `around`: a pinched neck, then a pleated fan, then the flat tip.
float wrapperRadius(float s, float around) {
    const float neck = 0.06f;
    float r;
    if (s < 0.25f) {
        r = 0.209f + (neck - 0.209f) * std::sin(s / 0.25f * 1.5707963f);
    } else if (s < 0.95f) {
        const float k = (s - 0.25f) / 0.7f;
        r = neck + 0.24f * std::sqrt(k);
    } else {
        r = 0.3f * (1.0f - (s - 0.95f) / 0.05f);
    }
    const float pleat = 1.0f + 0.22f * smoothstep(0.25f, 0.9f, s) * std::cos(10.0f * around + 6.0f * s);
    return std::fmax(0.0f, r * pleat);
}

}  // namespace

MeshBuilder makeCandyMesh() {
    MeshBuilder m;
    const float twoPi = 6.28318531f;
    const SurfaceFn body = [=](float a, float b) {
        const float x = -0.5f + b;
        const float r = 0.32f * std::sqrt(std::fmax(0.0f, 1.0f - std::pow(std::fabs(x) / 0.575f, 4.0f)));
        return Vec3{x, std::cos(a * twoPi) * r, std::sin(a * twoPi) * r};
    };
    const SurfaceFn axis = [](float, float b) { return Vec3{-0.5f + b, 0, 0}; };
    addSurface(m, 32, 16, box(candy::kBody), body, axis);
    for (const float side : {-1.0f, 1.0f}) {
        const SurfaceFn end = [=](float a, float b) {
            const float around = a * twoPi;
            const float r = wrapperRadius(b, around);
            return Vec3{side * (0.5f + 0.45f * b), std::cos(around) * r, std::sin(around) * r * side};
        };
        // Inside: the axis no further out than the fan's middle, so the flat tip looks outwards.
        const SurfaceFn endAxis = [=](float, float b) {
            return Vec3{side * (0.5f + 0.45f * std::fmin(b, 0.5f)), 0, 0};
        };
        addSurface(m, 40, 20, box(candy::kWrapper), end, endAxis);
    }
    return m;
}

}  // namespace content

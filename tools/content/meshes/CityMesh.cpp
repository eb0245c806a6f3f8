// The small city: a round plaza that follows the planet's curve, and towers,
// blocks, a glass dome and a spire on it. Z is up, -Y faces the viewer; the
// scene turns it -90 degrees about X and sets it 1.13 above the planet's
// centre, so the planet's centre is at (0, 0, -1.13) here.
#include "tools/content/meshes/Layouts.h"
#include "tools/content/meshes/Meshes.h"

#include "tools/content/geometry/Parts.h"

#include <cmath>

namespace content {
namespace {

constexpr Vec3 kPlanetCentre{0, 0, -1.13f};
constexpr float kGroundRadius = 1.012f;

UvRect box(const TexelBox& b) { return insetHalfTexel(texelRect(b.x0, b.y0, b.x1, b.y1, city::kEdge), city::kEdge); }

// Height of the planet's surface (plus the plaza) below the point (x, y).
float groundAt(float x, float y) { return kPlanetCentre.z + std::sqrt(kGroundRadius * kGroundRadius - x * x - y * y); }

struct Building {
    float x, y, w, d, h;
    const TexelBox* facade;
};

}  // namespace

MeshBuilder makeCityMesh() {
    MeshBuilder m;
    // The plaza: a slab following the sphere, 0.84 across, its top 0.012
    // above the planet's surface and its underside sunk below it.
    const SurfaceFn top = [](float a, float b) {
        const float phi = a * 6.28318531f, r = b * 0.42f;
        const float x = -std::sin(phi) * r, y = std::cos(phi) * r;
        return Vec3{x, y, groundAt(x, y)};
    };
    const SurfaceFn under = [top](float a, float b) { return top(a, 1.0f - b) + Vec3{0, 0, -0.04f}; };
    const SurfaceFn edge = [top](float a, float b) { return top(a, 1.0f) + Vec3{0, 0, -0.04f * b}; };
    addSurface(m, 24, 6, box(city::kGround), top, [](float, float) { return kPlanetCentre; });
    addSurface(m, 24, 6, box(city::kGround), under, [](float, float) { return Vec3{0, 0, 1}; });
    addSurface(m, 24, 1, box(city::kGround), edge, [top](float a, float) { return top(a, 0.0f) + Vec3{0, 0, -0.02f}; });

    const Building blocks[] = {
        {-0.02f, 0.02f, 0.11f, 0.11f, 0.50f, &city::kFacadeTeal},
        {0.13f, 0.05f, 0.10f, 0.12f, 0.30f, &city::kFacadeViolet},
        {-0.15f, 0.08f, 0.09f, 0.09f, 0.36f, &city::kFacadeBrick},
        {0.06f, -0.14f, 0.12f, 0.08f, 0.18f, &city::kFacadeBrick},
        {-0.11f, -0.12f, 0.08f, 0.10f, 0.24f, &city::kFacadeViolet},
        {0.02f, 0.17f, 0.13f, 0.07f, 0.22f, &city::kFacadeViolet},
        {0.24f, -0.08f, 0.07f, 0.09f, 0.14f, &city::kFacadeTeal},
        {-0.26f, -0.02f, 0.07f, 0.12f, 0.16f, &city::kFacadeTeal},
        {0.18f, 0.2f, 0.07f, 0.07f, 0.12f, &city::kFacadeBrick},
        {-0.2f, 0.22f, 0.08f, 0.06f, 0.1f, &city::kFacadeViolet},
    };
    for (const Building& b : blocks) {
        // Sunk below the curved ground so no corner floats.
        const float foot = groundAt(std::fabs(b.x) + b.w / 2, std::fabs(b.y) + b.d / 2) - 0.01f;
        const float roof = groundAt(b.x, b.y) + b.h;
        const TexelBox& f = *b.facade;
        addBox(m, {b.x, b.y, foot}, {b.w, b.d, roof - foot}, {box(f), box(city::kRoof), city::kFacadeDensity});
    }
    // A spire on the tallest tower and a glass dome beside it.
    const float towerTop = groundAt(-0.02f, 0.02f) + 0.50f;
    addPyramid(m, {-0.02f, 0.02f, towerTop - 0.005f}, 0.06f, 0.16f, 4, 0.7853982f, box(city::kMetal));
    addEllipsoid(m, {0.2f, -0.2f, groundAt(0.2f, -0.2f) - 0.02f}, {0.07f, 0.07f, 0.08f}, 12, 8, box(city::kGlass));
    return m;
}

}  // namespace content

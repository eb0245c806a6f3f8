// The planet (a globe of radius 1) and the sky (a large ball seen from inside).
#include "tools/content/meshes/Meshes.h"

#include "tools/content/geometry/SphereMap.h"

#include <cmath>

namespace content {

MeshBuilder makePlanetMesh() {
    MeshBuilder m;
    // Texel centres on the seam and the poles: the picture is painted that way.
    m.addGrid(36, 24, insetHalfTexel({0, 0, 1, 1}, 256), [](float a, float b) {
        const Vec3 p = spherePoint(a, b);
        return SurfacePoint{p, p};
    });
    return m;
}

MeshBuilder makeSkyMesh() {
    // A cube pushed out to a sphere; each face shows the whole star tile, whose
    // edges join in any pairing. Seen from the centre every face shows it the
    // same way round (none mirrored), as that joining needs.
    constexpr float kRadius = 40.0f;
    const Vec3 centres[6] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}};
    const Vec3 across[6] = {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    const Vec3 down[6] = {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    MeshBuilder m;
    for (int f = 0; f < 6; ++f) {
        m.addGrid(8, 8, insetHalfTexel({0, 0, 1, 1}, 256), [&](float a, float b) {
            // Even steps of angle across each face keep the stars round towards its corners.
            const float s = std::tan(0.78539816f * (2.0f * a - 1.0f)), t = std::tan(0.78539816f * (2.0f * b - 1.0f));
            const Vec3 d = normalized(centres[f] + across[f] * s + down[f] * t);
            return SurfacePoint{d * kRadius, d * -1.0f};
        });
    }
    return m;
}

}  // namespace content

// The tunnel: a torus about the X axis whose faces look into its tube. The
// scene sets it 22 units above the eye at scale 2, so the ring (11 x 2 = 22)
// passes through the eye and the eye travels inside the tube as it turns.
#include "tools/content/meshes/Meshes.h"

#include <cmath>

namespace content {

MeshBuilder makeTunnelMesh() {
    // The wall picture repeats 12 times along the ring and twice around the
    // tube; each repeat is its own grid with the whole picture on it.
    constexpr int kTilesAlong = 12, kTilesAround = 2, kStepsAlong = 8, kStepsAround = 12;
    MeshBuilder m;
    for (int i = 0; i < kTilesAlong; ++i) {
        for (int j = 0; j < kTilesAround; ++j) {
            m.addGrid(kStepsAlong, kStepsAround, insetHalfTexel({0, 0, 1, 1}, 256), [&](float a, float b) {
                const float ring = (static_cast<float>(i) + a) * 6.28318531f / kTilesAlong;
                const float tube = (static_cast<float>(j) + b) * 6.28318531f / kTilesAround;
                const Vec3 out{0, std::cos(ring), std::sin(ring)};
                const Vec3 centre = out * kTunnelRing;
                const Vec3 off = out * std::cos(tube) + Vec3{1, 0, 0} * std::sin(tube);
                return SurfacePoint{centre + off * kTunnelTube, off * -1.0f};
            });
        }
    }
    return m;
}

}  // namespace content

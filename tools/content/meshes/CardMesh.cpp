// The greetings card: a square panel 3 x 3, 0.06 thick, in the XY plane. The
// front (+Z) shows the picture upright; so does the back once the card has
// turned half a turn about X, as the scene tumbles it. The thin sides take
// the colour of the picture's frame.
#include "tools/content/meshes/Layouts.h"
#include "tools/content/meshes/Meshes.h"

namespace content {

MeshBuilder makeCardMesh() {
    constexpr float kHalf = 1.5f, kDepth = 0.03f;
    MeshBuilder m;
    const UvRect pic = insetHalfTexel({0, 0, 1, 1}, card::kEdge);
    for (const float side : {1.0f, -1.0f}) {
        const Vec3 n{0, 0, side};
        const int tl = m.addVertex({-kHalf, kHalf, side * kDepth}, n),
                  tr = m.addVertex({kHalf, kHalf, side * kDepth}, n);
        const int bl = m.addVertex({-kHalf, -kHalf, side * kDepth}, n),
                  br = m.addVertex({kHalf, -kHalf, side * kDepth}, n);
        // Front: the top edge at v0. Back: upside down, so it reads after a flip about X.
        const float top = side > 0 ? pic.v0 : pic.v1, bottom = side > 0 ? pic.v1 : pic.v0;
        m.addQuad({bl, pic.u0, bottom}, {br, pic.u1, bottom}, {tr, pic.u1, top}, {tl, pic.u0, top});
    }
    const UvRect rim = texelRect(card::kSide.x0, card::kSide.y0, card::kSide.x1, card::kSide.y1, card::kEdge);
    const Vec3 corners[4] = {{-kHalf, -kHalf, 0}, {kHalf, -kHalf, 0}, {kHalf, kHalf, 0}, {-kHalf, kHalf, 0}};
    for (int k = 0; k < 4; ++k) {
        const Vec3 a = corners[k], b = corners[(k + 1) % 4];
        const Vec3 n = (a + b) * 0.5f;
        const int a0 = m.addVertex(a + Vec3{0, 0, -kDepth}, n), b0 = m.addVertex(b + Vec3{0, 0, -kDepth}, n);
        const int b1 = m.addVertex(b + Vec3{0, 0, kDepth}, n), a1 = m.addVertex(a + Vec3{0, 0, kDepth}, n);
        m.addQuad({a0, rim.u0, rim.v1}, {b0, rim.u1, rim.v1}, {b1, rim.u1, rim.v0}, {a1, rim.u0, rim.v0});
    }
    return m;
}

}  // namespace content

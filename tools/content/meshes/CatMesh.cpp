// The sitting cat: a pear-shaped body on its haunches, a round head with
// ears and a muzzle, two front legs with paws, and a tail curled round its
// feet. Z is up and the face looks to -Y. The scene turns it -99.61 degrees
// about X and sets it at (-0.32, 1.95, 0.25) over the planet's centre; the
// feet are placed where that puts them on the planet's surface, the cat
// standing straight out of it.
#include "tools/content/meshes/Layouts.h"
#include "tools/content/meshes/Meshes.h"

#include "tools/content/geometry/Parts.h"

namespace content {
namespace {

// Where the feet go: the surface point straight under the cat's up axis.
constexpr Vec3 kFeet{0.32f, 0.572f, -0.883f};

UvRect box(const TexelBox& b) { return insetHalfTexel(texelRect(b.x0, b.y0, b.x1, b.y1, cat::kEdge), cat::kEdge); }

void addEar(MeshBuilder& m, float side) {
    const Vec3 base{side * 0.062f, -0.02f, 0.425f};
    // One side of the three looks to the front (-Y).
    addPyramid(m, base, 0.045f, 0.085f, 3, -2.6179939f, box(cat::kEarOuter));
    // The pink inside, just in front of the ear's front face.
    const Vec3 apex = base + Vec3{0.0f, -0.007f, 0.068f};
    const Vec3 inner = base + Vec3{-side * 0.03f, -0.0235f, 0.008f};
    const Vec3 outer = base + Vec3{side * 0.03f, -0.0235f, 0.008f};
    const Vec3 n{0, -1, 0.2f};
    const UvRect r = box(cat::kEarInner);
    const int a = m.addVertex(apex, n), b = m.addVertex(inner, n), c = m.addVertex(outer, n);
    m.addTriangle({a, (r.u0 + r.u1) / 2, r.v0}, {b, r.u0, r.v1}, {c, r.u1, r.v1});
}

}  // namespace

MeshBuilder makeCatMesh() {
    MeshBuilder m;
    addLathe(m, {0, 0.03f, 0},
             {{0.0f, 0.0f},
              {0.004f, 0.10f},
              {0.05f, 0.135f},
              {0.12f, 0.138f},
              {0.2f, 0.112f},
              {0.27f, 0.08f},
              {0.32f, 0.0f}},
             {1.0f, 1.1f, 1.0f}, 16, box(cat::kBody));
    for (const float side : {-1.0f, 1.0f}) {
        addEllipsoid(m, {side * 0.1f, 0.06f, 0.07f}, {0.06f, 0.1f, 0.07f}, 10, 6, box(cat::kBody));
        addTube(m, {{side * 0.05f, -0.085f, 0.01f}, {side * 0.048f, -0.08f, 0.1f}, {side * 0.046f, -0.07f, 0.21f}},
                {0.028f, 0.027f, 0.03f}, 8, box(cat::kLimb));
        addEllipsoid(m, {side * 0.052f, -0.11f, 0.016f}, {0.034f, 0.045f, 0.022f}, 8, 5, box(cat::kPaw));
        addEar(m, side);
    }
    const Vec3 head{cat::kHeadCentre[0], cat::kHeadCentre[1], cat::kHeadCentre[2]};
    addEllipsoid(m, head, {cat::kHeadRadii[0], cat::kHeadRadii[1], cat::kHeadRadii[2]}, 16, 10, box(cat::kHead));
    addEllipsoid(m, head + Vec3{0, -0.085f, -0.032f}, {0.05f, 0.03f, 0.034f}, 10, 6, box(cat::kMuzzle));
    addTube(m,
            {{0.0f, 0.17f, 0.03f},
             {0.12f, 0.14f, 0.025f},
             {0.18f, 0.03f, 0.02f},
             {0.16f, -0.08f, 0.03f},
             {0.1f, -0.14f, 0.05f}},
            {0.03f, 0.028f, 0.026f, 0.024f, 0.02f}, 8, box(cat::kTail));

    MeshBuilder placed;
    // Half as large again as modelled: 0.75 tall, standing from the surface to
    // about the cat's origin two units above the planet's centre.
    placed.append(m, Mat4::translation(kFeet) * Mat4::scaling({1.5f, 1.5f, 1.5f}));
    return placed;
}

}  // namespace content

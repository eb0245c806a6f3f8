/*
 * Builds parts by adding vertices and faces to a MeshBuilder. The ellipsoid, lathe and tube
 * describe themselves as functions of (a, b) and go through addSurface, which samples the surface
 * and turns each normal away from a second function's point; the builder then winds the faces to
 * match the normals. The box, pyramid and leaf supply their own normals. The functions of the
 * lathe and tube refer to locals of those calls, so they must not be kept after the call returns.
 */
#include "tools/content/geometry/Parts.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace content {
namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kStep = 1e-3f;

Vec3 gridNormal(const SurfaceFn& at, float a, float b) {
    // Steps are cut at 0 and 1, so at an edge the difference is one-sided: a = 0 compares 0 with
    // 0.001.
    const float a0 = std::max(0.0f, a - kStep), a1 = std::min(1.0f, a + kStep);
    const float b0 = std::max(0.0f, b - kStep), b1 = std::min(1.0f, b + kStep);
    // Where one direction does not move, the cross product and so the result are zero; otherwise
    // the length is about 1, which is why surfaceNormal tests against 0.5.
    return normalized(cross(at(a1, b) - at(a0, b), at(a, b1) - at(a, b0)));
}

// The surface's normal at (a, b), turned to agree with `away`. Where the grid
// collapses to a point (a pole, the middle of a flat end) the normal of the
// nearest row that does not collapse is taken.
Vec3 surfaceNormal(const SurfaceFn& at, float a, float b, Vec3 away) {
    Vec3 n = gridNormal(at, a, b);
    // At b = 0 only +0.02 stays in range and at b = 1 only -0.02, so each end looks inwards.
    for (const float shift : {0.02f, -0.02f}) {
        if (length(n) < 0.5f && b + shift >= 0.0f && b + shift <= 1.0f) n = gridNormal(at, a, b + shift);
    }
    if (length(n) < 0.5f) n = normalized(away);
    if (length(n) < 0.5f) return Vec3{0, 0, 1};
    return dot(n, away) < 0.0f ? n * -1.0f : n;
}

}  // namespace

void addSurface(MeshBuilder& m, int cols, int rows, UvRect uv, const SurfaceFn& at, const SurfaceFn& inside) {
    m.addGrid(cols, rows, uv, [&](float a, float b) {
        const Vec3 p = at(a, b);
        return SurfacePoint{p, surfaceNormal(at, a, b, p - inside(a, b))};
    });
}

void addEllipsoid(MeshBuilder& m, Vec3 centre, Vec3 r, int cols, int rows, UvRect uv) {
    const SurfaceFn at = [=](float a, float b) {
        const float phi = a * kTwoPi, theta = b * 3.14159265f;
        // The signs set where the picture lands: a = 0 gives +Y, 0.25 gives -X and 0.5 gives -Y.
        return centre + Vec3{-std::sin(theta) * std::sin(phi) * r.x, std::sin(theta) * std::cos(phi) * r.y,
                             std::cos(theta) * r.z};
    };
    addSurface(m, cols, rows, uv, at, [=](float, float) { return centre; });
}

void addLathe(MeshBuilder& m, Vec3 base, const std::vector<ProfilePoint>& profile, Vec3 squash, int cols, UvRect uv) {
    // One mesh row for each profile segment, so rows fall on the profile points; at least two
    // points are needed.
    const int rows = static_cast<int>(profile.size()) - 1;
    // b runs from the top of the profile down, like the picture.
    const auto point = [&](float a, float b, bool onAxis) {
        const float f = (1.0f - b) * static_cast<float>(rows);
        // With four points, b = 0.5 gives f = 1.5, halfway between points 1 and 2. At b = 0 f
        // equals rows, and the min keeps i + 1 on the last point, with k = 1.
        const int i = std::min(rows - 1, static_cast<int>(f));
        const float k = f - static_cast<float>(i);
        const float h =
            profile[static_cast<std::size_t>(i)].height * (1 - k) + profile[static_cast<std::size_t>(i + 1)].height * k;
        const float r = onAxis ? 0.0f
                               : profile[static_cast<std::size_t>(i)].radius * (1 - k) +
                                     profile[static_cast<std::size_t>(i + 1)].radius * k;
        const float phi = a * kTwoPi;
        return base + Vec3{-std::sin(phi) * r * squash.x, std::cos(phi) * r * squash.y, h * squash.z};
    };
    // Inside: a point of the axis away from the ends, so flat ends look out along it.
    addSurface(
        m, cols, rows, uv, [=](float a, float b) { return point(a, b, false); },
        [=](float a, float b) { return point(a, std::clamp(b, 0.2f, 0.8f), true); });
}

void addTube(MeshBuilder& m, const std::vector<Vec3>& path, const std::vector<float>& radii, int cols, UvRect uv) {
    // Needs at least two points and a radius for each; an end comes to a point where its radius is
    // 0.
    const int n = static_cast<int>(path.size());
    // Frames carried along the path so the tube does not twist.
    std::vector<Vec3> side(static_cast<std::size_t>(n)), up(static_cast<std::size_t>(n));
    Vec3 previousSide{1, 0, 0};
    for (int i = 0; i < n; ++i) {
        const Vec3 t = normalized(path[static_cast<std::size_t>(std::min(i + 1, n - 1))] -
                                  path[static_cast<std::size_t>(std::max(i - 1, 0))]);
        // Removes the part of the previous side that lies along the new direction, leaving a side
        // perpendicular to the path and close to the last one.
        Vec3 s = normalized(previousSide - t * dot(previousSide, t));
        // Nothing is left when the path runs along the previous side: a path starting along +X
        // takes -Y instead.
        if (length(s) < 0.5f) s = normalized(cross(t, Vec3{0, 0, 1}));
        side[static_cast<std::size_t>(i)] = s;
        up[static_cast<std::size_t>(i)] = cross(t, s);
        previousSide = s;
    }
    const auto sample = [&](float b, bool onAxis) {
        const float f = b * static_cast<float>(n - 1);
        const int i = std::min(n - 2, static_cast<int>(f));
        const float k = f - static_cast<float>(i);
        const std::size_t a0 = static_cast<std::size_t>(i), a1 = a0 + 1;
        const float r = onAxis ? 0.0f : radii[a0] * (1 - k) + radii[a1] * k;
        return std::make_tuple(lerp(path[a0], path[a1], k), normalized(lerp(side[a0], side[a1], k)),
                               normalized(lerp(up[a0], up[a1], k)), r);
    };
    const auto point = [=](float a, float b, bool onAxis) {
        const auto [c, s, u, r] = sample(b, onAxis);
        const float phi = a * kTwoPi;
        return c + s * (std::cos(phi) * r) + u * (std::sin(phi) * r);
    };
    addSurface(
        m, cols, (n - 1) * 2, uv, [=](float a, float b) { return point(a, b, false); },
        [=](float a, float b) { return point(a, std::clamp(b, 0.15f, 0.85f), true); });
}

void addBox(MeshBuilder& m, Vec3 base, Vec3 size, const BoxSkin& skin) {
    const Vec3 h{size.x / 2, size.y / 2, size.z};
    const Vec3 c[8] = {base + Vec3{-h.x, -h.y, 0}, base + Vec3{h.x, -h.y, 0},    base + Vec3{h.x, h.y, 0},
                       base + Vec3{-h.x, h.y, 0},  base + Vec3{-h.x, -h.y, h.z}, base + Vec3{h.x, -h.y, h.z},
                       base + Vec3{h.x, h.y, h.z}, base + Vec3{-h.x, h.y, h.z}};
    // Sides: bottom-left, bottom-right, top-right, top-left corners, going around.
    const int sides[4][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& s : sides) {
        const float width = length(c[s[1]] - c[s[0]]) * skin.density;
        const float height = size.z * skin.density;
        const float u0 = skin.side.u0, v0 = skin.side.v0;
        // The picture is anchored at the side's lower left. With density 0.01 and a full
        // rectangle, a side 64 wide and 32 high takes u 0 to 0.64 and v 0.68 to 1; a larger side
        // stops at the rectangle's edge and stretches the picture.
        const float u1 = std::min(skin.side.u1, u0 + width), vTop = std::max(v0, skin.side.v1 - height);
        const Vec3 out = (c[s[0]] + c[s[1]]) * 0.5f - base;
        int idx[4];
        // Each side gets its own four vertices because a vertex holds one normal, and shared ones
        // would shade the edges round.
        for (int k = 0; k < 4; ++k) idx[k] = m.addVertex(c[s[k]], out);
        m.addQuad({idx[0], u0, skin.side.v1}, {idx[1], u1, skin.side.v1}, {idx[2], u1, vTop}, {idx[3], u0, vTop});
    }
    int top[4], bottom[4];
    for (int k = 0; k < 4; ++k) top[k] = m.addVertex(c[4 + k], Vec3{0, 0, 1});
    m.addQuad({top[0], skin.top.u0, skin.top.v1}, {top[1], skin.top.u1, skin.top.v1},
              {top[2], skin.top.u1, skin.top.v0}, {top[3], skin.top.u0, skin.top.v0});
    // Closed underneath too, so the box is a solid (the base is never seen).
    for (int k = 0; k < 4; ++k) bottom[k] = m.addVertex(c[k], Vec3{0, 0, -1});
    // The whole underside takes one texture point. Its corners run in the same order as the top's,
    // and addQuad reverses them to face down.
    m.addQuad({bottom[0], skin.top.u0, skin.top.v0}, {bottom[1], skin.top.u0, skin.top.v0},
              {bottom[2], skin.top.u0, skin.top.v0}, {bottom[3], skin.top.u0, skin.top.v0});
}

void addPyramid(MeshBuilder& m, Vec3 base, float radius, float height, int sides, float turn, UvRect uv) {
    const Vec3 apex = base + Vec3{0, 0, height};
    const Vec3 centre = base + Vec3{0, 0, height / 4};
    std::vector<Vec3> ring;
    for (int i = 0; i < sides; ++i) {
        const float phi = turn + static_cast<float>(i) * kTwoPi / static_cast<float>(sides);
        ring.push_back(base + Vec3{std::cos(phi) * radius, std::sin(phi) * radius, 0});
    }
    for (int i = 0; i < sides; ++i) {
        const Vec3 a = ring[static_cast<std::size_t>(i)], b = ring[static_cast<std::size_t>((i + 1) % sides)];
        // Adds the directions from the centre to the middle of the base edge and to the apex, so
        // it points outwards and up: an edge middle 2 out along X and height 4 give (2, 0, 2).
        const Vec3 n = (a + b) * 0.5f + apex - centre * 2.0f;
        const int ia = m.addVertex(a, n), ib = m.addVertex(b, n), ic = m.addVertex(apex, n);
        m.addTriangle({ia, uv.u0, uv.v1}, {ib, uv.u1, uv.v1}, {ic, (uv.u0 + uv.u1) / 2, uv.v0});
    }
    std::vector<int> bottom;
    for (const Vec3& p : ring) bottom.push_back(m.addVertex(p, Vec3{0, 0, -1}));
    // A fan from the first corner: four sides give the triangles 0 1 2 and 0 2 3.
    for (int i = 1; i + 1 < sides; ++i) {
        m.addTriangle({bottom[0], uv.u0, uv.v1}, {bottom[static_cast<std::size_t>(i)], uv.u1, uv.v1},
                      {bottom[static_cast<std::size_t>(i + 1)], uv.u1, uv.v1});
    }
}

void addLeaf(MeshBuilder& m, int cols, int rows, const SurfaceFn& at, const SurfaceFn& up, float thickness,
             UvRect uvTop, UvRect uvBottom) {
    for (const float side : {1.0f, -1.0f}) {
        m.addGrid(cols, rows, side > 0 ? uvTop : uvBottom, [&](float a, float b) {
            // The lower layer's opposite normal both moves it to the other side of the surface and
            // makes the builder wind it the other way. The surface at(a, b) lies midway between
            // the layers, whose rims are not joined.
            const Vec3 n = normalized(up(a, b)) * side;
            return SurfacePoint{at(a, b) + n * (thickness / 2), n};
        });
    }
}

}  // namespace content

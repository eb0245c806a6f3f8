/*
 * Draws one mesh four times in software and lays the results out two by two on one sheet. The
 * facing picks the cameras: bodies and panels are circled from outside at a distance taken from
 * their bounding box, while the sky and the tunnel are seen from within. Each view is drawn at
 * twice its size and averaged down to smooth the edges.
 */
#include "tools/content/preview/MeshViews.h"

#include "tools/content/preview/Raster.h"

#include <algorithm>

namespace content {
namespace {

constexpr int kView = 256, kSuper = 2;

// A camera at `eye` looking at `target`, Y up (as gluLookAt).
Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 f = normalized(target - eye);
    // `up` must not be parallel to the line of sight, or this cross product has no length to
    // normalise.
    const Vec3 s = normalized(cross(f, up));
    const Vec3 u = cross(s, f);
    // The matrix is stored by columns, so s, u and -f fill its rows: the camera looks down its own
    // -Z. The translation on the right acts first and brings the eye to the origin.
    Mat4 m;
    m.m[0] = s.x, m.m[4] = s.y, m.m[8] = s.z;
    m.m[1] = u.x, m.m[5] = u.y, m.m[9] = u.z;
    m.m[2] = -f.x, m.m[6] = -f.y, m.m[10] = -f.z;
    return m * Mat4::translation(eye * -1.0f);
}

void paste(Image& sheet, const Image& view, int ox, int oy) {
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) sheet.set(ox + x, oy + y, view.rgb(x, y));
    }
}

}  // namespace

Mat4 nodeMatrix(Vec3 position, Vec3 rotation) {
    // The rightmost factor reaches a vertex first: it turns about X, then Y, then Z, and only then
    // moves, so the position itself is not turned.
    return Mat4::translation(position) * Mat4::rotation(rotation.z, {0, 0, 1}) * Mat4::rotation(rotation.y, {0, 1, 0}) *
           Mat4::rotation(rotation.x, {1, 0, 0});
}

Image meshViews(const MeshBuilder& mesh, const Image* texture, Facing facing) {
    // Starts inside out, so that the first vertex sets both corners.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vec3& p : mesh.positions()) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    const float radius = length(hi - lo) * 0.5f;
    Image sheet(2 * kView, 2 * kView);
    for (int k = 0; k < 4; ++k) {
        Canvas canvas(kView * kSuper, kView * kSuper, hex(0x303040));
        // The inside views keep the canvas's own 90 degree projection. Here the bounding sphere,
        // seen from 2.2 radii away, spans about 27 degrees either side of the middle, within the
        // 30 that a 60 degree view offers; its depth of 1.2 to 3.2 radii lies between the two
        // planes.
        if (facing == Facing::outwards || facing == Facing::bothSides) {
            canvas.setProjection(Mat4::perspective(60.0, 1.0, radius * 0.05, radius * 10.0));
        }
        Mat4 view;
        if (facing == Facing::towardsCentre) {
            // The small z in the upward look keeps it from being parallel to the up vector.
            const Vec3 dirs[4] = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0.01f}, {0.6f, -0.5f, 0.6f}};
            view = lookAt({0, 0, 0}, dirs[k], {0, 1, 0});
        } else if (facing == Facing::towardsTube) {
            const float yaw[4] = {0.0f, 30.0f, 60.0f, 180.0f};
            // Lifts the mesh by the ring radius, so the lowest point of the tube's middle line,
            // (0, -11, 0), lands on the eye; the turn then swings the view about that point.
            view = Mat4::rotation(-yaw[k], {0, 1, 0}) * Mat4::translation({0, kTunnelRing, 0});
        } else {
            const Vec3 dirs[4] = {{0, 0.25f, 1}, {1, 0.35f, 0.2f}, {-0.4f, 1, 0.6f}, {-0.3f, -0.2f, -1}};
            const Vec3 eye = centre + normalized(dirs[k]) * (radius * 2.2f);
            view = lookAt(eye, centre, {0, 1, 0});
        }
        canvas.draw(mesh, texture, view);
        // View 3, for instance, goes to column 1, row 1, at pixel (256, 256).
        paste(sheet, canvas.picture(kSuper), (k % 2) * kView, (k / 2) * kView);
    }
    return sheet;
}

}  // namespace content

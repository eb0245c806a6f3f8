/*
 * Builds 4 x 4 transforms, multiplies them and applies them to points and directions. The element
 * at a row and column is m[column * 4 + row], so a translation sits in m[12] to m[14]. The
 * builders start from the identity and overwrite the elements they need.
 */
#include "tools/content/geometry/Math3D.h"

namespace content {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z;
    return r;
}

Mat4 Mat4::rotation(float degrees, Vec3 axis) {
    // The formula needs a unit axis. 90 degrees about Z gives m[1] = 1 and m[4] = -1, which takes
    // +X to +Y.
    const Vec3 a = normalized(axis);
    const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad)), k = 1.0f - c;
    Mat4 r;
    r.m[0] = a.x * a.x * k + c, r.m[4] = a.x * a.y * k - a.z * s, r.m[8] = a.x * a.z * k + a.y * s;
    r.m[1] = a.y * a.x * k + a.z * s, r.m[5] = a.y * a.y * k + c, r.m[9] = a.y * a.z * k - a.x * s;
    r.m[2] = a.x * a.z * k - a.y * s, r.m[6] = a.y * a.z * k + a.x * s, r.m[10] = a.z * a.z * k + c;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x, r.m[5] = s.y, r.m[10] = s.z;
    return r;
}

Mat4 Mat4::perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    // Dividing by 360 halves the angle and converts it to radians at once: 90 degrees gives f = 1.
    const double f = 1.0 / std::tan(fovyDegrees * 3.14159265358979323846 / 360.0);
    Mat4 r;
    r.m[0] = static_cast<float>(f / aspect);
    r.m[5] = static_cast<float>(f);
    r.m[10] = static_cast<float>((zFar + zNear) / (zNear - zFar));
    // Puts -z into w for the later perspective division; m[15] has to lose its identity 1 for
    // that.
    r.m[11] = -1.0f;
    r.m[14] = static_cast<float>(2.0 * zFar * zNear / (zNear - zFar));
    r.m[15] = 0.0f;
    return r;
}

Vec4 Mat4::apply(Vec4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::point(Vec3 p) const {
    const Vec4 r = apply({p.x, p.y, p.z, 1.0f});
    return {r.x, r.y, r.z};
}

Vec3 Mat4::direction(Vec3 d) const {
    const Vec4 r = apply({d.x, d.y, d.z, 0.0f});
    return {r.x, r.y, r.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Column col of the result is a applied to column col of b.
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

}  // namespace content

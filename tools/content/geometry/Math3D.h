// Small vector and matrix types for building and previewing meshes.
// Matrices are column-major, as OpenGL keeps them, and compose the same way:
// m = a * b applies b to a point first.
#pragma once

#include <cmath>

namespace content {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a) {
    const float l = length(a);
    return l > 0.0f ? a * (1.0f / l) : Vec3{0, 0, 0};
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 translation(Vec3 t);
    // `degrees` about the axis through the origin, as glRotatef.
    static Mat4 rotation(float degrees, Vec3 axis);
    static Mat4 scaling(Vec3 s);
    // As gluPerspective.
    static Mat4 perspective(double fovyDegrees, double aspect, double zNear, double zFar);

    Vec4 apply(Vec4 v) const;
    Vec3 point(Vec3 p) const;      // w = 1, no division
    Vec3 direction(Vec3 d) const;  // w = 0
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace content

/*
 * Does the matrix arithmetic of the layer with plain functions that share no state. Translation
 * and scaling are folded straight into the affected columns of the matrix they are given, while a
 * rotation is first built as a matrix of its own and then goes through the general product. The
 * transforms change their first argument in place; the other functions return a new value.
 */
#include "platform/gles/FixedFunctionMatrix.h"

#include <cmath>

namespace fixedgl {

namespace {

constexpr double kPi = 3.14159265358979323846;

float& at(Matrix& a, int row, int column) { return a.m[column * 4 + row]; }

}  // namespace

Matrix identityMatrix() { return Matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// Compares exactly, without a tolerance: a matrix that is off by one rounding step is not the
// identity, nor is one holding a NaN.
bool isIdentity(const Matrix& a) {
    const Matrix one = identityMatrix();
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != one.m[i]) return false;
    return true;
}

// The product goes into a separate matrix, so a caller may assign it back to one of the operands,
// as rotate does.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix p;
    for (int row = 0; row < 4; ++row) {
        const float a0 = a.m[row], a1 = a.m[4 + row], a2 = a.m[8 + row], a3 = a.m[12 + row];
        for (int column = 0; column < 4; ++column) {
            const float* bc = b.m + column * 4;
            p.m[column * 4 + row] = a0 * bc[0] + a1 * bc[1] + a2 * bc[2] + a3 * bc[3];
        }
    }
    return p;
}

// Only the last column changes, because a translation matrix equals the identity in its other
// three.
void translate(Matrix& a, float x, float y, float z) {
    for (int row = 0; row < 4; ++row)
        a.m[12 + row] = a.m[row] * x + a.m[4 + row] * y + a.m[8 + row] * z + a.m[12 + row];
}

void scale(Matrix& a, float x, float y, float z) {
    for (int row = 0; row < 4; ++row) {
        a.m[row] *= x;
        a.m[4 + row] *= y;
        a.m[8 + row] *= z;
    }
}

void rotate(Matrix& a, float degrees, float x, float y, float z) {
    const float s = static_cast<float>(std::sin(degrees * kPi / 180.0));
    const float c = static_cast<float>(std::cos(degrees * kPi / 180.0));
    Matrix r = identityMatrix();
    // Principal axes: the plane of the turn gets c and +-s, the rest stays exact.
    const int zeros = (x == 0.0f) + (y == 0.0f) + (z == 0.0f);
    if (zeros == 3) return;
    if (zeros == 2) {
        const int axis = x != 0.0f ? 0 : y != 0.0f ? 1 : 2;
        const float sign = (axis == 0 ? x : axis == 1 ? y : z) < 0.0f ? -1.0f : 1.0f;
        // The next two axes in cyclic order give the sign its sense for each axis. About z, axis
        // is 2, so i = 0 and j = 1: row 1, column 0 gets +s and row 0, column 1 gets -s.
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        at(r, i, i) = c;
        at(r, j, j) = c;
        at(r, j, i) = sign * s;
        at(r, i, j) = -sign * s;
    } else {
        const float length = std::sqrt(x * x + y * y + z * z);
        x /= length;
        y /= length;
        z /= length;
        const float k = 1.0f - c;
        at(r, 0, 0) = x * x * k + c;
        at(r, 0, 1) = x * y * k - z * s;
        at(r, 0, 2) = x * z * k + y * s;
        at(r, 1, 0) = y * x * k + z * s;
        at(r, 1, 1) = y * y * k + c;
        at(r, 1, 2) = y * z * k - x * s;
        at(r, 2, 0) = z * x * k - y * s;
        at(r, 2, 1) = z * y * k + x * s;
        at(r, 2, 2) = z * z * k + c;
    }
    a = multiply(a, r);
}

Matrix fromDoubles(const double* m) {
    Matrix f;
    for (int i = 0; i < 16; ++i) f.m[i] = static_cast<float>(m[i]);
    return f;
}

}  // namespace fixedgl

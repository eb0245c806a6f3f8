// 4 x 4 matrices of the fixed-function layer, in single precision as GL
// keeps them, column-major as GL stores them (element (row r, column c) at
// m[c * 4 + r]). Each operation multiplies its matrix on the right of the
// given one, as the GL call of the same name does; no GL calls here.
#pragma once

namespace fixedgl {

struct Matrix {
    float m[16];
};

Matrix identityMatrix();
bool isIdentity(const Matrix& a);

// a * b, each element summed left to right in single precision.
Matrix multiply(const Matrix& a, const Matrix& b);

// glTranslatef, glScalef.
void translate(Matrix& a, float x, float y, float z);
void scale(Matrix& a, float x, float y, float z);

// glRotatef: `degrees` about the axis (x, y, z). Sine and cosine are taken
// in double precision of the angle in radians and stored as floats; a
// rotation about a principal axis has exact zeros and ones off its plane.
// A zero axis leaves the matrix as it is.
void rotate(Matrix& a, float degrees, float x, float y, float z);

// glMultMatrixd: each element converted to float first.
Matrix fromDoubles(const double* m);

}  // namespace fixedgl

/*
 * Builds a perspective matrix and multiplies it onto the current one, so the caller selects the
 * matrix mode first.
 */
#include "platform/GL.h"

#include <cmath>

void gluPerspective(GLdouble fovyDegrees, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    // Dividing by 360 halves the angle while converting to radians: 90 degrees gives tan(pi/4), so
    // f is 1.
    const double f = 1.0 / std::tan(fovyDegrees * M_PI / 360.0);
    // Column-major, as glMultMatrixd expects.
    const GLdouble m[16] = {
        f / aspect,
        0,
        0,
        0,
        0,
        f,
        0,
        0,
        0,
        0,
        (zFar + zNear) / (zNear - zFar),
        -1,
        0,
        0,
        2 * zFar * zNear / (zNear - zFar),
        0,
    };
    glMultMatrixd(m);
}

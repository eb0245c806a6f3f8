// OpenGL 1.1 with the enums of the extensions the show uses, and our own
// gluPerspective. Entry points of GL_ARB_multitexture come from
// assets/Multitexture.h, never from the system's prototypes.
#pragma once

#include <GL/gl.h>

#ifndef GL_TEXTURE0_ARB
#define GL_TEXTURE0_ARB 0x84C0
#define GL_TEXTURE1_ARB 0x84C1
#endif
#ifndef GL_COMBINE_ARB
#define GL_COMBINE_ARB 0x8570
#define GL_COMBINE_RGB_ARB 0x8571
#endif

// The projection matrix of a symmetric frustum, multiplied onto the current
// matrix. zFar may be negative: the usual formula is applied as it stands.
void gluPerspective(GLdouble fovyDegrees, GLdouble aspect, GLdouble zNear, GLdouble zFar);

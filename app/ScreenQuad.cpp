/*
 * Draws a textured square centred on the view axis, setting each corner's texture coordinate
 * before the vertex that takes it up.
 */
#include "app/ScreenQuad.h"

#include "assets/Multitexture.h"
#include "platform/GL.h"

namespace {

void corner(float s, float t, float x, float y) {
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, s, t);
    glVertex3f(x, y, kScreenQuadZ);
}

}  // namespace

void drawScreenQuad(float half) {
    glBegin(GL_QUADS);
    corner(0.0f, 1.0f, -half, half);
    corner(0.0f, 0.0f, -half, -half);
    corner(1.0f, 0.0f, half, -half);
    corner(1.0f, 1.0f, half, half);
    glEnd();
}

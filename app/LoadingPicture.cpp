#include "app/Schedule.h"
#include "assets/AssetLoad.h"
#include "assets/Multitexture.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"

namespace {

// Built once at start-up and never released.
Texture* loadingTexture = nullptr;

void corner(float s, float t, float x, float y)
{
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, s, t);
    glVertex3f(x, y, kScreenQuadZ);
}

}  // namespace

void drawScreenQuad(float half)
{
    glBegin(GL_QUADS);
    corner(0.0f, 1.0f, -half, half);
    corner(0.0f, 0.0f, -half, -half);
    corner(1.0f, 0.0f, half, -half);
    corner(1.0f, 1.0f, half, half);
    glEnd();
}

// Nothing is cleared: the matrices and state are the window's defaults, so
// the picture stands as a square in the middle of the screen, almost its
// full height. It stays there until the main loop's first frame().
void drawLoadingPicture(DemoWindow& window)
{
    loadingTexture = loadTexture("loading.raw", 512, 3, true);
    loadingTexture->upload();
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    loadingTexture->bindOnUnit(0);
    drawScreenQuad();
    window.frame();
}

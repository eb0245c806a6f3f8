#include "app/Schedule.h"
#include "app/ScreenQuad.h"
#include "assets/AssetLoad.h"
#include "assets/Multitexture.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"

// Nothing is cleared: the matrices and state are the window's defaults, so
// the picture stands as a square in the middle of the screen, almost its
// full height. It stays there until the main loop's first frame(). The
// texture is never released (a recording ResourceLedger notes it with the
// scenes built behind it).
void drawLoadingPicture(DemoWindow& window) {
    Texture* loadingTexture = loadShowTexture("loading.raw");
    loadingTexture->upload();
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    loadingTexture->bindOnUnit(0);
    drawScreenQuad();
    window.frame();
}

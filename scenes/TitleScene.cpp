#include "scenes/TitleScene.h"

#include "app/MusicPlayer.h"
#include "app/ScreenQuad.h"
#include "assets/AssetLoad.h"
#include "assets/ResourceLedger.h"
#include "platform/GL.h"
#include "scenes/Motion.h"

void TitleScene::init() {
    titleTexture = loadShowTexture("texture_titre.raw");
    glowTexture = loadShowTexture("texture_titre_glow.raw");
    titleTexture->upload();
    glowTexture->upload();

    titleList = newDisplayList();
    glNewList(titleList, GL_COMPILE);
    titleTexture->bindOnUnit(0);
    drawScreenQuad();
    glEndList();

    quadList = newDisplayList();
    glNewList(quadList, GL_COMPILE);
    drawScreenQuad();
    glEndList();

    // Replaced by later inits and by the driver before the first frame.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// Relies on unit 1 being off and on depth function GL_LEQUAL: all eleven
// quads lie at the same depth, and each copy passes only because equal
// depths pass. Leaves additive blending on; the flash over the cut turns it off.
void TitleScene::render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::array<GlowCopy, kGlowCopies> copies = titleGlowCopies(musicTime());

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);

    glLoadIdentity();
    glTranslatef(0.0f, -0.5f, 0.0f);
    glCallList(titleList);

    // titleList left unit 0 active with the combine environment set to
    // GL_REPLACE: the copies add the texel colour at full strength, and the
    // colour below only reaches the fragments' alpha, which the blend ignores.
    glowTexture->bind();
    glColor4f(0.015f, 0.015f, 0.015f, 0.015f);
    for (const GlowCopy& copy : copies) {
        glLoadIdentity();
        glScalef(copy.scale, copy.scale, 1.0f);
        glTranslatef(copy.shiftX, copy.shiftY, 0.0f);
        glCallList(quadList);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

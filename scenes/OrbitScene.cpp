#include "scenes/OrbitScene.h"

#include "app/MusicPlayer.h"
#include "app/ScreenQuad.h"
#include "assets/AssetLoad.h"
#include "assets/Multitexture.h"
#include "assets/ResourceLedger.h"
#include "platform/GL.h"

void OrbitScene::init() {
    buildSet();

    textTexture = loadShowTexture("texte.raw");
    textTexture->upload();
    textList = newDisplayList();
    glNewList(textList, GL_COMPILE);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    textTexture->bindOnUnit(0);
    drawScreenQuad();
    glEndList();
}

// Relies on blending being off (the flash over the cut from the title turns
// it off) and on culling of back faces. Leaves unit 1 active and off, and
// unit 0 on with palmTexture bound.
void OrbitScene::render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const PlanetFrame frame = orbitMotion(musicTime());
    drawSky(frame.skyRotation);
    drawPlaced(*planetV, frame.planetV);
    drawPlaced(*planetC, frame.planetC);
    drawPlaced(*planetP, frame.planetP);
}

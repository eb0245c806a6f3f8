#include "scenes/CandyScene.h"

#include "app/MusicPlayer.h"
#include "assets/AssetLoad.h"
#include "assets/Multitexture.h"
#include "platform/GL.h"
#include "scenes/InitState.h"
#include "scenes/Motion.h"
#include "scenes/QuadList.h"

void CandyScene::init() {
    // Global state, set once at start-up; the greetings and logo inits turn
    // culling on again and the driver replaces the clear colour.
    setInitState(false, GL_FRONT_AND_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    candy = new SceneObject();
    candy->mesh = loadMesh("vudurer.w");

    candyTexture = loadUploadedShowTexture("texture_vudurer.raw");
    backdropTexture = loadUploadedShowTexture("texture_borealis.raw");
    pictureTexture = loadUploadedShowTexture("tivali.raw");

    backdropList = compileQuadList(backdropTexture, UnitOne::off, 3.0f);
    pictureList = compileQuadList(pictureTexture, UnitOne::off);

    candy->texture = candyTexture;
    candy->position = {0.0f, -0.5f, -9.0f};
}

// Relies on blending being off when it starts (the flash over the cut and
// the tunnel leave it off). Leaves depth writes on, blending off and unit 0
// active with the picture bound.
void CandyScene::render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const CandyFrame frame = candyMotion(musicTime());

    glDepthMask(GL_FALSE);
    glLoadIdentity();
    glRotatef(frame.backdropAngle, 0.0f, 0.0f, -1.0f);
    glCallList(backdropList);

    glDepthMask(GL_TRUE);
    glLoadIdentity();
    candy->position = frame.candy.position;
    candy->rotation = frame.candy.rotation;
    // No matrix is reloaded between the copies: each draw leaves its
    // translation and turns on the matrix, so copy k is drawn under
    // (T R S)^k T R and curls away from the one before.
    candy->draw();
    for (int copy = 1; copy < kCandyCopies; ++copy) {
        glScalef(0.9f, 0.9f, 0.9f);
        candy->draw();
    }

    // The picture's own alpha decides; GL_REPLACE keeps the current colour out.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLoadIdentity();
    glTranslatef(1.2f, -0.1f, 0.0f);
    glCallList(pictureList);
    glDisable(GL_BLEND);
}

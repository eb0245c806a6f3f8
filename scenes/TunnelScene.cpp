#include "scenes/TunnelScene.h"

#include "app/MusicPlayer.h"
#include "assets/AssetLoad.h"
#include "assets/Multitexture.h"
#include "platform/GL.h"
#include "scenes/Motion.h"
#include "scenes/QuadList.h"

namespace {

SceneObject* objectWithMesh(const char* name) {
    SceneObject* object = new SceneObject();
    object->mesh = loadMesh(name);
    object->setScale(1.0f, 1.0f, 1.0f);
    return object;
}

}  // namespace

void TunnelScene::init() {
    tunnel = objectWithMesh("tunnel.w");
    candy = objectWithMesh("vudurer.w");

    tunnelTexture = loadUploadedShowTexture("texture_tunnel.raw");
    envMapTexture = loadUploadedShowTexture("texture_envmap.raw");
    candyTexture = loadUploadedShowTexture("texture_vudurer.raw");
    creditTexture1 = loadUploadedShowTexture("credit_tibon.raw");
    creditTexture2 = loadUploadedShowTexture("credit_famoq.raw");
    creditTexture3 = loadUploadedShowTexture("credit_ruzel.raw");

    tunnel->texture = tunnelTexture;
    tunnel->envTexture = nullptr;
    tunnel->position = {0.0f, 22.0f, 0.0f};
    tunnel->scale = {2.0f, 2.0f, 2.0f};
    candy->texture = candyTexture;
    candy->envTexture = envMapTexture;

    creditList = compileQuadList(nullptr, UnitOne::asFound);

    candy->scale = {0.5f, 0.5f, 0.5f};
    candy->position = {0.0f, 0.0f, -2.0f};
}

// NOTE: only depth is cleared; where the tunnel leaves the view uncovered,
// the previous frame's colour stays.
// The tunnel writes depths in [0.5, 1] and the candy in [0, 0.5], so the
// candy is never hidden by a wall, wherever the two meshes cross. Leaves
// blending off with (GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR), unit 0 active
// with the credit bound, unit 1 off with its eye-linear generation still on,
// and the depth range at (0, 0.5), which the later scenes keep.
void TunnelScene::render() {
    const TunnelFrame frame = tunnelMotion(musicTime());
    glClear(GL_DEPTH_BUFFER_BIT);

    glDepthRange(0.5, 1.0);
    glLoadIdentity();
    tunnel->position = frame.tunnel.position;
    tunnel->rotation = frame.tunnel.rotation;
    tunnel->draw();

    glDepthRange(0.0, 0.5);
    glLoadIdentity();
    candy->position = frame.candy.position;
    candy->rotation = frame.candy.rotation;
    candy->draw();

    // The credit's colour is its own weight: black leaves the scene as it
    // is, white covers it.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glLoadIdentity();
    Texture* const credits[] = {creditTexture2, creditTexture1, creditTexture3};
    credits[frame.credit]->bindOnUnit(0);
    glTranslatef(frame.creditX, frame.creditY, 0.0f);
    glScalef(frame.creditScale, frame.creditScale, 1.0f);
    glCallList(creditList);
    glDisable(GL_BLEND);
}

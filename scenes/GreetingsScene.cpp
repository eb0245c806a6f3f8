#include "scenes/GreetingsScene.h"

#include "app/Flash.h"
#include "app/MusicPlayer.h"
#include "assets/AssetLoad.h"
#include "platform/GL.h"
#include "scenes/InitState.h"
#include "scenes/Motion.h"
#include "scenes/QuadList.h"

#include <string>

void GreetingsScene::init() {
    // Global state, set once at start-up; the logo's init sets the same.
    setInitState(true, GL_FRONT);

    for (SceneObject*& object : greetObjects) {
        object = new SceneObject();
        object->setRotation(0.0f, 0.0f, 0.0f);
        object->setScale(1.0f, 1.0f, 1.0f);
    }
    greetObjects[0]->mesh = loadMesh("brindolet.w");
    for (int k = 1; k < kGreetings; ++k) greetObjects[k]->mesh = greetObjects[0]->mesh;

    // All seven are made before any is uploaded.
    for (int k = 0; k < kGreetings; ++k) {
        const std::string name = "texture_greets_" + std::to_string(k + 1) + ".raw";
        greetTextures[k] = loadShowTexture(name.c_str());
    }
    backgroundTexture = loadShowTexture("texture_fond_greets.raw");
    for (Texture* texture : greetTextures) texture->upload();
    backgroundTexture->upload();

    for (int k = 0; k < kGreetings; ++k) {
        greetObjects[k]->texture = greetTextures[k];
        greetObjects[k]->position = {k % 2 == 0 ? -2.0f : 2.0f, 0.0f, -5.0f};
    }

    backdropList = compileQuadList(backgroundTexture, UnitOne::offThenUnitZero);
}

// Relies on the depth test with GL_LEQUAL and on blending being off (the
// flashes leave both so). Leaves depth writes on and unit 1 active and off,
// or what a flash of its own leaves.
void GreetingsScene::render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const GreetingsFrame frame = greetingsMotion(musicTime());

    // The background spans at most +-1.1 in x: a wide window shows bands of
    // the clear colour at its sides.
    glDepthMask(GL_FALSE);
    glLoadIdentity();
    glScalef(frame.backgroundScaleX, frame.backgroundScaleY, 1.0f);
    glCallList(backdropList);
    glDepthMask(GL_TRUE);

    // Past the last pair only when the clock moved on since the schedule read it.
    if (frame.pair >= 0) {
        SceneObject* const left = greetObjects[2 * frame.pair];
        SceneObject* const right = greetObjects[2 * frame.pair + 1];
        for (SceneObject* node : {left, right}) {
            glLoadIdentity();
            node->position = node == left ? frame.leftPosition : frame.rightPosition;
            node->setRotation(frame.rotation.x, frame.rotation.y, frame.rotation.z);
            node->draw();
        }
    }

    for (const auto& window : kPairFlashes) flash(window[0], window[1]);
}

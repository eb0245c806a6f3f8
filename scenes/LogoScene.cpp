#include "scenes/LogoScene.h"

#include "assets/AssetLoad.h"
#include "platform/GL.h"
#include "scenes/InitState.h"
#include "scenes/QuadList.h"

void LogoScene::init() {
    // Global state, set once at start-up; as the last init, these settings
    // are the ones the whole show draws with.
    setInitState(true, GL_FRONT);

    logoTexture = loadUploadedShowTexture("texture_logo.raw");
    logoList = compileQuadList(logoTexture, UnitOne::asFound);
}

// Relies on unit 1 being off (the greetings' last draw and every flash leave
// it so) and on blending being off. A wide window shows bands of the clear
// colour beside the logo.
void LogoScene::render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glCallList(logoList);
}

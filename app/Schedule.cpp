/*
 * Picks the scene for a music time and renders it; the slot table holds addresses of the scene
 * pointers, so scenes assigned later are found.
 */
#include "app/Schedule.h"

Scene* titleScene = nullptr;
Scene* orbitScene = nullptr;
Scene* tunnelScene = nullptr;
Scene* nightScene = nullptr;
Scene* candyScene = nullptr;
Scene* greetingsScene = nullptr;
Scene* logoScene = nullptr;

namespace {

// The scene of each window of kSceneWindows, in the same order.
Scene** const kSceneSlots[kSceneCount] = {&titleScene, &orbitScene,     &nightScene, &tunnelScene,
                                          &candyScene, &greetingsScene, &logoScene};

}  // namespace

Scene* sceneAt(std::uint32_t t) {
    Scene* scene = nullptr;
    // No early exit: the last window begun wins, so 55000 ends on the tunnel.
    for (int i = 0; i < kSceneCount; ++i)
        if (t >= kSceneWindows[i].first) scene = *kSceneSlots[i];
    return scene;
}

void renderSchedule(std::uint32_t t) {
    if (Scene* scene = sceneAt(t)) scene->render();
}

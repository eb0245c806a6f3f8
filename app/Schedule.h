// What ties the effects into one show: the scenes by music time and the
// loading picture (the flashes over the cuts: Flash.h).
#pragma once

#include "app/Scene.h"

#include <cstdint>

class DemoWindow;

// The seven scenes, set by the driver's start-up; null only before it (or
// after a start-up that failed), when their windows of time draw nothing.
extern Scene* titleScene;
extern Scene* orbitScene;
extern Scene* tunnelScene;
extern Scene* nightScene;
extern Scene* candyScene;
extern Scene* greetingsScene;
extern Scene* logoScene;

// The scene whose window of music time holds t (null before start-up).
Scene* sceneAt(std::uint32_t t);
// render() of the scene for t.
void renderSchedule(std::uint32_t t);
// Draws "loading.raw" and presents it with one frame() of the window.
void drawLoadingPicture(DemoWindow& window);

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

// The show ends when the music reaches this many ms.
inline constexpr std::uint32_t kShowEnd = 122000;

// The scenes' windows of music time, in show order: each runs from its first
// ms up to the next one's, the last one to the end of the show. The name is
// for tools that show where a time falls.
struct SceneWindow {
    std::uint32_t first;
    const char* name;
};
inline constexpr int kSceneCount = 7;
inline constexpr SceneWindow kSceneWindows[kSceneCount] = {
    {0, "title"},     {7000, "orbit"},      {30000, "night"}, {50000, "tunnel"},
    {63000, "candy"}, {87000, "greetings"}, {115000, "logo"},
};

// The scene whose window of music time holds t (null before start-up).
Scene* sceneAt(std::uint32_t t);
// render() of the scene for t.
void renderSchedule(std::uint32_t t);
// Draws "loading.raw" and presents it with one frame() of the window.
void drawLoadingPicture(DemoWindow& window);

// What ties the effects into one show: the scenes by music time, the white
// flashes over the cuts, and the loading picture.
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

// A span of music time in ms, both ends included.
struct TimeWindow {
    std::uint32_t first;
    std::uint32_t last;
};

// The flashes of the main loop, in call order; each but the first is
// centred on a cut (the last on the end of the show at 122000 ms).
inline constexpr int kFlashCount = 8;
extern const TimeWindow kFlashWindows[kFlashCount];

// The scene whose window of music time holds t (null before start-up).
Scene* sceneAt(std::uint32_t t);
// render() of the scene for t.
void renderSchedule(std::uint32_t t);
// The eight flashes of the main loop, in order, each reading the clock.
void drawFlashes();

// Brightness of flash(first, last) at t: 0 outside the window (see flash).
float flashLevel(std::uint32_t first, std::uint32_t last, std::uint32_t t);
// Additive white overlay for the current music time; nothing outside [first, last].
// After drawing: unit 1 active, 2D texturing off on both units, identity
// modelview, blend (GL_ONE, GL_ONE) but off, depth test and writes on.
void flash(std::uint32_t first, std::uint32_t last);

// The plane of the screen quad and of the flash: the float nearest -1.01.
// With the 90-degree field of view it shows from y = -1.01 to 1.01.
inline constexpr float kScreenQuadZ = -1.01f;
// The screen quad: one GL_QUADS primitive, corners (+-half, +-half) at
// kScreenQuadZ, counter-clockwise, unit-0 coordinates (0, 0) to (1, 1) with
// t = 0 at the bottom. Issues glBegin/glEnd itself; may be compiled into a
// display list. The candy scene's backdrop is the one with half = 3.
void drawScreenQuad(float half = 1.0f);

// Draws "loading.raw" and presents it with one frame() of the window.
void drawLoadingPicture(DemoWindow& window);

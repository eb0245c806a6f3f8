// What a worker that draws a stretch of an export starting at frame n must
// draw first, unseen, so that its colour buffer and GL state are those a
// single renderer has after frames 0 to n - 1 of the same plan.
//
// The GL state at a frame's start is what the frames before it wrote last:
// every frame of one scene writes the same state (the values may change with
// time, the set does not), the flashes write theirs after the scene, and
// nothing a frame writes depends on the state it found. So from the
// start-up's state, the last frame of each scene before n and the last frame
// with a flash before n, drawn in order, leave the state of frame n exactly
// (stateFrames). Drawn unseen (nothing reaches the framebuffer) they cost
// their geometry only.
//
// The colour is history only in the night and the tunnel, which clear the
// depth alone and keep the colour where they do not draw; every other scene
// clears both first (clearsColour).
#pragma once

#include "tools/render/ExportPlan.h"

#include <cstdint>
#include <vector>

// Whether the scene on screen at t clears the colour buffer before it draws.
bool clearsColour(std::uint32_t t);
// Whether a flash (of the main loop or of the scene itself) draws at t.
bool flashDrawsAt(std::uint32_t t);
// The index of the scene on screen at t in kSceneWindows.
int sceneIndexAt(std::uint32_t t);

// The frames among 0 .. n - 1 whose drawing, in this order from the
// start-up's state, leaves the state of frame n: ascending, each once.
std::vector<std::int64_t> stateFrames(const ExportPlan& plan, std::int64_t n);

// The last frame before n whose scene clears the colour; -1 when none does.
std::int64_t lastClearingFrame(const ExportPlan& plan, std::int64_t n);

// The first frame at or after music time `ms` (frameCount when none is).
std::int64_t firstFrameFrom(const ExportPlan& plan, std::uint32_t ms);

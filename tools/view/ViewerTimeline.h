// The viewer's arithmetic over music time, without GL or sound: where a key
// takes the picture, which scene a time belongs to, the cuts to jump to
// (the first ms of each scene's window, app/Schedule.h).
#pragma once

#include "app/Schedule.h"

#include <cstdint>

namespace viewer {

// The last moment the viewer shows: a time at or past the end holds this frame.
inline constexpr std::uint32_t kLastFrame = kShowEnd - 1;
// The step keys move by one frame of 1/60 s, between the times frame n of
// a 60 fps export shows: floor(n * 1000 / 60) ms.
inline constexpr int kStepFps = 60;

// `t` moved by `deltaMs` (negative: back), held within 0 .. kLastFrame.
std::uint32_t seek(std::uint32_t t, std::int64_t deltaMs);
// The nearest frame time of the 1/60 s grid after `t` (forward) or before
// it, held as seek holds.
std::uint32_t step(std::uint32_t t, bool forward);
// The first cut strictly after `t`, or kLastFrame after the last cut.
std::uint32_t nextCut(std::uint32_t t);
// The last cut strictly before `t`; 0 from within the first scene. From a
// little after a cut, so that pressing twice in a row goes two cuts back,
// the cut itself counts as "before" only when `t` is more than 500 ms past it.
std::uint32_t previousCut(std::uint32_t t);
// The name of the scene whose window holds `t`.
const char* sceneName(std::uint32_t t);

}  // namespace viewer

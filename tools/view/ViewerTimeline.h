// The viewer's arithmetic over music time, without GL or sound: where a key
// takes the picture, which scene a time belongs to, the cuts to jump to
// (the first ms of each scene's window, app/Schedule.h), the flashes and
// their peaks, the timeline's pixels, the speeds.
#pragma once

#include "app/Flash.h"
#include "app/Schedule.h"

#include <cstdint>
#include <string>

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
// Where the cut keys land for the cut at `cut` (a scene's first ms): the
// first frame of the 1/60 s grid after the peak of the flash over the cut
// at which that flash has fallen to half strength or less, so that the new
// scene shows rather than a white frame. A cut without a flash: the cut.
std::uint32_t landing(std::uint32_t cut);
// The first cut whose landing is strictly after `t`, or kLastFrame after the last.
std::uint32_t nextCut(std::uint32_t t);
// The landing of the last cut before `t`; 0 from within the first scene.
// From a little after a landing, so that pressing twice in a row goes two
// cuts back, a landing counts as "before" only when `t` is more than 500 ms
// past it.
std::uint32_t previousCut(std::uint32_t t);
// The cut itself: the first cut (a scene's first ms) after `t`, kLastFrame
// after the last; the last cut before `t`, 0 from within the first scene.
std::uint32_t nextCutStart(std::uint32_t t);
std::uint32_t previousCutStart(std::uint32_t t);
// The first ms of scene `n` (1: the title ... kSceneCount: the logo).
std::uint32_t sceneStart(int n);
// The name of the scene whose window holds `t`.
const char* sceneName(std::uint32_t t);

// Every flash the show draws: the main loop's eight, then those the night
// and greetings scenes draw within their own windows.
inline constexpr int kShownFlashCount = kFlashCount + 3;
const TimeWindow* shownFlashes();
// The level (0 to 1) of the flash drawn at `t`, or -1 when none is.
float flashShownAt(std::uint32_t t);
// The ms at which a flash is brightest (the flashes over the cuts peak on
// the cut itself).
std::uint32_t flashPeak(const TimeWindow& window);
// The first flash peak after `t` (kLastFrame after the last within the
// show), the last before `t` (0 before the first).
std::uint32_t nextFlashPeak(std::uint32_t t);
std::uint32_t previousFlashPeak(std::uint32_t t);

// `t` as minutes, seconds and ms: "mm:ss.mmm".
std::string clockText(std::uint32_t t);

// The timeline spans the window's width: pixel column x of `width` shows
// the times from x * kShowEnd / width on. A column left of the bar is 0,
// one right of it the last frame.
std::uint32_t timeAtColumn(int x, int width);
// A column that shows `t`: timeAtColumn of it is at most `t`, and of the
// next column more than `t` when the bar is narrower than the show is long.
int columnAt(std::uint32_t t, int width);

// The speeds, in quarters of the tune's tempo: 0.25x, 0.5x, 1x, 2x.
inline constexpr int kSpeeds[] = {1, 2, 4, 8};
inline constexpr int kNormalSpeed = 4;
// The next speed up (`faster`) or down from `quarters`, held at the ends.
int nextSpeed(int quarters, bool faster);
// "0.25x", "0.5x", "1x", "2x".
std::string speedText(int quarters);

// The shortest loop the viewer sets, in ms.
inline constexpr std::uint32_t kShortestLoop = 50;

}  // namespace viewer

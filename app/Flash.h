// The white flashes that cover the cuts between scenes: the schedule's eight
// in every pass of the main loop, and those the night and greetings scenes
// draw themselves.
#pragma once

#include <cstdint>

// A span of music time in ms, both ends included.
struct TimeWindow {
    std::uint32_t first;
    std::uint32_t last;
};

// The flashes of the main loop, in call order; each but the first is
// centred on a cut (the last on the end of the show at 122000 ms).
inline constexpr int kFlashCount = 8;
extern const TimeWindow kFlashWindows[kFlashCount];

// The eight flashes of the main loop, in order, each reading the clock.
void drawFlashes();

// Brightness of flash(first, last) at t: 0 outside the window (see flash).
float flashLevel(std::uint32_t first, std::uint32_t last, std::uint32_t t);
// Additive white overlay for the current music time; nothing outside [first, last].
// After drawing: unit 1 active, 2D texturing off on both units, identity
// modelview, blend (GL_ONE, GL_ONE) but off, depth test and writes on.
void flash(std::uint32_t first, std::uint32_t last);

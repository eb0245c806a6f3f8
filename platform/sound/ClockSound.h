// The silent sound back end of the frame renderer: the library calls of
// platform/Sound.h all succeed (a song loads from any file that can be
// opened), nothing sounds, and the song time is the clock the renderer sets.
#pragma once

#include <cstdint>

// The song and stream time, in ms, from now on.
void setSoundClock(std::uint32_t ms);

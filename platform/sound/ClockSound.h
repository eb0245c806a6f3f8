// The silent sound back end of the frame renderer: the library calls of
// platform/Sound.h succeed (a song loads when the real back end would load
// it, a stream opens from any regular file), nothing sounds, and the song
// time is the clock the renderer sets.
#pragma once

#include <cstdint>

// The song and stream time, in ms, from now on.
void setSoundClock(std::uint32_t ms);

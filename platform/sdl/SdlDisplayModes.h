// Choosing a display mode for a mode-change request: pure functions over
// SDL's mode records, without SDL calls. Private to platform/sdl.
#pragma once

#include "platform/Win32.h"

#include <SDL.h>

namespace sdlbackend {

// Colour depth as Windows counts it: 32 for 4-byte formats, 16 for 2-byte ones.
int bitsPerPixelOf(Uint32 format);

// The index in modes of the mode that request names, or -1 when the display
// has none of that size (and depth, when DM_BITSPERPEL is set). Fields the
// request leaves out take the desktop's value; among equal sizes and depths
// the desktop's refresh rate, then its pixel format, wins.
int findDisplayMode(const SDL_DisplayMode* modes, int count, const SDL_DisplayMode& desktop, const DEVMODEA& request);

}  // namespace sdlbackend

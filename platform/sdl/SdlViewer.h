// What the viewer asks of the SDL back end beyond the Win32 calls: its one
// window as an ordinary one, with a frame, resizable, in the middle of the
// screen, and the size its GL drawable has now. Names no SDL type.
#pragma once

#include "platform/Win32.h"

namespace sdlviewer {

// False when `hwnd` has no SDL window.
bool makeOrdinaryWindow(HWND hwnd, int width, int height);
bool drawableSize(HWND hwnd, int* width, int* height);

}  // namespace sdlviewer

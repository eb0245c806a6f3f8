// What the viewer asks of the SDL back end beyond the Win32 calls: its one
// window as an ordinary one, with a frame, resizable, in the middle of the
// screen; the size its GL drawable has now; the left button's presses,
// drags and releases with where they were; whether the window must be
// drawn again; and a wait for the next event that uses no processor time.
// Names no SDL type. All on the program's one thread.
#pragma once

#include "platform/Win32.h"

namespace sdlviewer {

// False when `hwnd` has no SDL window.
bool makeOrdinaryWindow(HWND hwnd, int width, int height);
bool drawableSize(HWND hwnd, int* width, int* height);

// The left button over `hwnd`'s window, in drawable pixels from the top left.
struct Pointer {
    enum Kind { kDown, kMove, kUp } kind;
    int x, y;
};
// Starts noting the pointer and the window's exposes (from the events that
// come in from now on). False when `hwnd` has no SDL window.
bool watchWindow(HWND hwnd);
// The oldest pointer event not yet taken; false when none is left. Moves
// count only while the button is down.
bool takePointer(Pointer* out);
// True once after the window was exposed, shown, restored or resized.
bool takeRedrawRequest();
// Sleeps until an event comes or `timeoutMs` pass; true when one came. The
// event stays queued for the message pump.
bool waitForEvent(int timeoutMs);

}  // namespace sdlviewer

// What the files of the SDL back end share. Private to platform/sdl: no
// other folder includes it. Everything runs on the program's one thread.
#pragma once

#include "platform/Win32.h"

#include <SDL.h>

namespace sdlbackend {

// The back end's record of one window, reached through HWND__::backend and
// handed out as the window's HDC (CS_OWNDC: one DC for the window's life).
struct WindowRecord {
    HWND hwnd = nullptr;
    SDL_Window* window = nullptr;  // made by SetPixelFormat, once GL attributes are known
    PIXELFORMATDESCRIPTOR request{};
    int depthBits = 0;  // depth asked of SDL for the current window
};

// SDL video, started on first use; false when no video driver can start.
bool startVideo();
bool videoStarted();
// True under SDL's offscreen or dummy driver, where a swap does not flush.
bool swapNeedsFinish();

WindowRecord* recordFor(HWND hwnd);
WindowRecord* recordFor(HDC hdc);
WindowRecord* recordForWindowId(Uint32 windowId);
// The live window that an application-wide quit is sent to, or null.
HWND mainWindow();

// Creates (or re-creates) the SDL window of a record with the GL attributes
// set now: hidden unless the HWND is visible, borderless, at the HWND's place.
bool createSdlWindow(WindowRecord& record);

// Puts a freshly created window into the fullscreen mode asked last by
// ChangeDisplaySettingsA, if any.
void applyDisplayMode(SDL_Window* window);

// Set by the dialog code while a dialog is open: places hwnd and returns true
// when it is one of its dialogs.
using DialogPlacer = bool (*)(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
extern DialogPlacer dialogPlacer;

// Moves pending SDL input into the message queue (the PeekMessageA hook).
void pumpEvents();
// True (once) when the application was asked to quit (SIGTERM, SIGINT)
// while no window takes messages, e.g. during a dialog.
bool takeQuitRequest();
// Asks the application to quit again, for the code after a box that took
// the request.
void postQuitRequest();

// A modal message box drawn by GTK (GtkMessageBox.cpp), answered by its
// button, Enter, Escape or closing it; false, showing nothing, when GTK
// cannot open a display. A quit request closes it too, and is posted again.
bool showGtkMessageBox(const char* text, const char* caption, UINT type);

}  // namespace sdlbackend

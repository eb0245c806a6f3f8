// Controls of the headless back end: no display, a GL context on EGL's
// surfaceless platform drawing into a framebuffer object the size of the
// window, no dialog (DialogBoxParamA gives -1 unless a test scripts one),
// message boxes written to stderr as "caption: text". Tests and tools use
// these hooks to play the part of the user and of the desktop.
#pragma once

#include "platform/Win32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace headless {

struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// Every message box shown since the last reset, oldest first.
const std::vector<MessageBoxRecord>& messageBoxes();
// Whether a message box is also written to stderr as "caption: text" (on
// by default). A tool that reports the boxes in its own words turns it off.
void echoMessageBoxes(bool echo);

// The last display mode asked by ChangeDisplaySettingsA; dmSize 0 when the
// last call restored the desktop's mode (a null record).
const DEVMODEA& lastDisplayMode();
int displayModeChanges();
// What EnumDisplaySettingsA reports as the current mode (default 1024 x 768 x 32).
void setDesktopMode(int width, int height, int bitsPerPixel);

// Failures to inject into the next construction of a window's context.
void failSetPixelFormat(bool fail);
void failCreateContext(bool fail);
// The request SetPixelFormat received last.
const PIXELFORMATDESCRIPTOR& lastPixelFormat();

// The millisecond clock: real time unless a test sets it.
void setClock(std::uint32_t ms);
void useRealClock();

// Mouse buttons and keys as GetAsyncKeyState sees them: down now, and
// "pressed since the last query" latched by a press.
void pressButton(int virtualKey);
void releaseButton(int virtualKey);

// A scripted user for DialogBoxParamA: called after WM_INITDIALOG with the
// dialog handle and its procedure; it sends WM_COMMAND messages as clicks.
// Without a script DialogBoxParamA returns -1.
using DialogScript = std::function<void(HWND dialog, DLGPROC proc)>;
void setDialogScript(DialogScript script);
// The check state a dialog control was given by BM_SETCHECK, and the
// placement of the last SetWindowPos on a dialog.
int dialogCheck(int controlId);
POINT lastDialogPosition();
HWND lastDialogInsertAfter();

// Number of ShowCursor(TRUE) minus ShowCursor(FALSE) calls, as Windows counts.
int cursorCount();
int swapCount();

// Makes a context and a framebuffer of the given size current without any
// window: for tests that only need GL. False when EGL offers no context.
bool makeStandaloneContext(int width, int height);

// Back to a fresh process: no windows, no messages, no injected failures.
void reset();

}  // namespace headless

// What both window back ends share: window classes, window records, the
// message queue with its dispatch to the window procedure, and the default
// processing of messages. A back end adds the display side (real input,
// display modes, the GL context) and feeds input in as posted messages.
#pragma once

#include "platform/Win32.h"

#include <string>

struct HWND__ {
    std::string className;
    std::string title;
    WNDPROC windowProc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    bool destroyed = false;
    void* backend = nullptr;  // the back end's own record for the window
};

namespace windowcore {

// The window that was created last and not destroyed yet, or null.
HWND activeWindow();
// Called by a back end when DestroyWindow-like teardown must reach it.
using DestroyHook = void (*)(HWND);
void setDestroyHook(DestroyHook hook);
// Called by PeekMessageA before it looks at the queue, so that a back end
// can post the input that arrived since (null: nothing to pump).
using PumpHook = void (*)();
void setPumpHook(PumpHook hook);
// Sends a message straight to the window procedure, as Windows does for
// messages it sends rather than posts.
LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Forgets every window, class and queued message (tests).
void reset();

}  // namespace windowcore

// Controls of the SDL + GTK back end for tests that play the part of the
// user at a real (or Xvfb) display. Nothing here names SDL or GTK types.
#pragma once

#include "platform/Win32.h"

#include <functional>
#include <string>

namespace sdlhooks {

// Takes the place of the real, blocking message box: an unattended run must
// never wait for a click. Returns what MessageBoxA returns. Empty: the real box.
using MessageBoxHook = std::function<int(HWND owner, const char* text, const char* caption, UINT type)>;
void setMessageBoxHook(MessageBoxHook hook);

// Destroys every SDL window with its record and forgets WindowCore's windows,
// classes and messages: a fresh start for the next test in the process.
void resetWindows();

// Called once per dialog, inside its modal loop, as soon as the dialog is on
// screen. Whatever it does to the dialog goes through the same signal
// handlers as a user's clicks and keys.
using DialogShown = std::function<void(HWND dialog)>;
void setDialogShownHook(DialogShown hook);

// Clicks a control as the mouse would. False when the dialog has no such control.
bool clickDialogControl(HWND dialog, int controlId);
// A key press and release delivered to the dialog window as the toolkit
// delivers keyboard input: VK_RETURN, VK_ESCAPE, VK_TAB, VK_SPACE, '0'-'9',
// 'A'-'Z' (typed as the lower-case letter); with alt, Alt is held.
bool pressDialogKey(HWND dialog, int virtualKey, bool alt = false);

// What the dialog shows.
struct DialogFacts {
    std::string title;
    bool deletable = true;   // has a close box
    bool keepAbove = false;  // placed topmost
    int x = 0, y = 0;        // where it was last placed (screen pixels)
    int clientWidth = 0, clientHeight = 0;
    int defaultControlId = 0;  // the button that is the toolkit's default
    int focusControlId = 0;    // the control with the keyboard focus, 0 for none
};
bool dialogFacts(HWND dialog, DialogFacts* facts);
// The label a control shows, in the toolkit's mnemonic notation ("_Treat").
std::string dialogControlLabel(HWND dialog, int controlId);
// BST_CHECKED or BST_UNCHECKED for a check box or radio button, -1 otherwise.
int dialogControlChecked(HWND dialog, int controlId);

}  // namespace sdlhooks

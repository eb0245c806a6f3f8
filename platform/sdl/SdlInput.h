// How SDL input becomes window messages: pure functions, no SDL calls.
// Private to platform/sdl (and its tests).
#pragma once

#include "platform/Win32.h"

#include <SDL.h>

namespace sdlinput {

// The Windows virtual-key code of a key, 0 for a key that has none. Letters
// follow the layout (the key that types "a" is 'A'); other keys their place
// on a US keyboard. Left and right modifiers give the generic codes
// (VK_SHIFT, VK_CONTROL, VK_MENU), keypad Enter VK_RETURN.
int virtualKey(const SDL_Keysym& key);

// WM_SYSKEYDOWN / WM_SYSKEYUP rather than WM_KEYDOWN / WM_KEYUP: Alt held
// without Ctrl (Ctrl+Alt is AltGr), the Alt key itself, or F10.
bool isSystemKey(const SDL_Keysym& key);

// The key message's lParam: repeat count 1; bit 29 with Alt held; bit 30 for
// a repeat or a release; bit 31 for a release. Never 0.
LPARAM keyLParam(const SDL_KeyboardEvent& key);

// The virtual-key code of a mouse button (SDL_BUTTON_LEFT ...), 0 for none.
int buttonVirtualKey(Uint8 button);

// The message an SDL event becomes for hwnd: keys, the wheel (WHEEL_DELTA
// per notch, in the high word of wParam), the close button and the
// application's quit (SIGTERM included) as WM_CLOSE. False for an event
// that becomes no message.
bool translate(const SDL_Event& event, HWND hwnd, MSG* out);

}  // namespace sdlinput

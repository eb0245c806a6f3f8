// Browser back end: keyboard and mouse.
//
// Implements webbackend::listenForInput and buttonState. The page's key
// events become the window's messages as Windows would send them: a key
// with Alt held (and Alt itself) as WM_SYSKEYDOWN / WM_SYSKEYUP, any other
// as WM_KEYDOWN / WM_KEYUP, with the key's virtual-key code (the browser's
// legacy keyCode is that code for every key the show and its tools use) and
// a repeat count of 1 in lParam. Mouse buttons are sampled through
// GetAsyncKeyState, the wheel arrives as WM_MOUSEWHEEL. All on the
// browser's main thread.
#include "platform/WindowCore.h"
#include "platform/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

struct Input {
    HWND window = nullptr;
    bool listening = false;
    bool down[256] = {};
    bool pressed[256] = {};
};

Input& input() {
    static Input state;
    return state;
}

void setButton(int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    input().down[vk] = down;
    if (down) input().pressed[vk] = true;
}

// lParam of a key message: repeat count 1, bit 30 for a key already down,
// bit 31 for a release.
LPARAM keyParameter(bool repeat, bool release) {
    std::uint32_t value = 1;
    if (repeat || release) value |= 1u << 30;
    if (release) value |= 1u << 31;
    return static_cast<LPARAM>(value);
}

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    const HWND hwnd = input().window;
    const int vk = static_cast<int>(event->keyCode);
    if (hwnd == nullptr || hwnd->destroyed || vk <= 0 || vk > 255) return EM_FALSE;
    const bool release = eventType == EMSCRIPTEN_EVENT_KEYUP;
    const bool system = event->altKey || vk == VK_MENU;
    UINT message = release ? WM_KEYUP : WM_KEYDOWN;
    if (system) message = release ? WM_SYSKEYUP : WM_SYSKEYDOWN;
    PostMessageA(hwnd, message, static_cast<WPARAM>(vk), keyParameter(event->repeat != 0, release));
    // Keys the show answers must not also scroll the page or leave it.
    const bool showKey = vk == VK_SPACE || vk == VK_ESCAPE || (system && vk == VK_RETURN) || vk == VK_MENU;
    return showKey ? EM_TRUE : EM_FALSE;
}

int buttonKey(unsigned short button) {
    switch (button) {
    case 0:
        return VK_LBUTTON;
    case 1:
        return VK_MBUTTON;
    case 2:
        return VK_RBUTTON;
    default:
        return 0;
    }
}

EM_BOOL onMouse(int eventType, const EmscriptenMouseEvent* event, void*) {
    setButton(buttonKey(event->button), eventType == EMSCRIPTEN_EVENT_MOUSEDOWN);
    return EM_FALSE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void*) {
    const HWND hwnd = input().window;
    if (hwnd == nullptr || hwnd->destroyed || event->deltaY == 0) return EM_FALSE;
    // The page's wheel goes down for a positive delta, Windows' up.
    const int delta = event->deltaY < 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    PostMessageA(hwnd, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16, 0);
    return EM_TRUE;
}

}  // namespace

namespace webbackend {

void listenForInput(HWND hwnd) {
    input().window = hwnd;
    if (input().listening) return;
    input().listening = true;
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, onKey);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(page, nullptr, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, onWheel);
}

std::int16_t buttonState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    auto result = static_cast<std::uint16_t>((input().down[virtualKey] ? 0x8000 : 0) | (input().pressed[virtualKey] ? 1 : 0));
    input().pressed[virtualKey] = false;  // the press is reported once
    return static_cast<std::int16_t>(result);
}

}  // namespace webbackend

// The page's fullscreen control: Alt+Enter, as the keyboard sends it.
extern "C" EMSCRIPTEN_KEEPALIVE void vrokAltEnter() {
    const HWND hwnd = input().window;
    if (hwnd == nullptr || hwnd->destroyed) return;
    constexpr LPARAM kAltDown = 1 << 29;
    PostMessageA(hwnd, WM_SYSKEYDOWN, VK_RETURN, kAltDown | 1);
}

// The page's other controls (end the show, screenshot) and the browser
// leaving fullscreen by itself: a press and release of `virtualKey`.
extern "C" EMSCRIPTEN_KEEPALIVE void vrokPressKey(int virtualKey) {
    const HWND hwnd = input().window;
    if (hwnd == nullptr || hwnd->destroyed || virtualKey <= 0 || virtualKey > 255) return;
    PostMessageA(hwnd, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), keyParameter(false, false));
    PostMessageA(hwnd, WM_KEYUP, static_cast<WPARAM>(virtualKey), keyParameter(false, true));
}

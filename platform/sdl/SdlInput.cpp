// SDL back end: keyboard, mouse and window events.
//
// Implements: GetAsyncKeyState, and the pump that PeekMessageA runs first
// (installed with SDL video), which moves every pending SDL event into the
// WindowCore queue as the message it stands for. All on the program's one
// thread.
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/SdlBackend.h"

#include <cmath>

namespace {

constexpr int kVkClear = 0x0C;
constexpr int kVkCapital = 0x14;
constexpr int kVkSnapshot = 0x2C;
constexpr int kVkLeftWin = 0x5B;
constexpr int kVkRightWin = 0x5C;
constexpr int kVkApps = 0x5D;
constexpr int kVkNumLock = 0x90;
constexpr int kVkScroll = 0x91;
constexpr int kVkXButton1 = 0x05;
constexpr int kVkXButton2 = 0x06;
// F1 to F24 have consecutive codes, so F10 is nine after F1.
constexpr int kVkF10 = VK_F1 + 9;

// One row of the table below. Several scancodes may share a code: both Ctrl keys give VK_CONTROL,
// and keypad Enter gives the same VK_RETURN as the main one.
struct ScancodeKey {
    SDL_Scancode scancode;
    int vk;
};

// Keys outside the runs handled in virtualKey.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE},
    {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_CAPSLOCK, kVkCapital},
    {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot},
    {SDL_SCANCODE_SCROLLLOCK, kVkScroll},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_CLEAR, kVkClear},
    {SDL_SCANCODE_APPLICATION, kVkApps},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, kVkLeftWin},
    {SDL_SCANCODE_RGUI, kVkRightWin},
};

// "Down now" and "pressed since the last query", by virtual-key code.
struct KeyState {
    bool down[256] = {};
    // Set by a press and cleared only when GetAsyncKeyState reads it, so a tap that starts and
    // ends between two queries is still reported.
    bool pressed[256] = {};
};

KeyState& keyState() {
    static KeyState state;
    return state;
}

// Code 0 stands for a key or button without a virtual-key code and is dropped here, so callers
// pass lookups on unchecked. A release leaves the pressed mark alone.
void setKey(int vk, bool down) {
    if (vk <= 0 || vk > 255) return;
    keyState().down[vk] = down;
    if (down) keyState().pressed[vk] = true;
}

// Mouse buttons leave their trace only here: translate makes no message of them, so
// GetAsyncKeyState is how they are seen.
void noteInput(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        setKey(sdlinput::virtualKey(event.key.keysym), event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        setKey(sdlinput::buttonVirtualKey(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
        break;
    default:
        break;
    }
}

// 0 means the event names no window here, as for mouse buttons and the application's quit; SDL
// gives no window that id.
Uint32 windowIdOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    case SDL_WINDOWEVENT:
        return event.window.windowID;
    default:
        return 0;
    }
}

// The window an event is for: its own, else (input without a window, the
// application's quit) the show's window.
HWND targetOf(const SDL_Event& event) {
    if (const auto* record = sdlbackend::recordForWindowId(windowIdOf(event))) return record->hwnd;
    // A window event whose window has no record is dropped; passing it on could make a stale close
    // event close the main window.
    return event.type == SDL_WINDOWEVENT ? nullptr : sdlbackend::mainWindow();
}

bool translateKey(const SDL_KeyboardEvent& key, MSG* out) {
    const int vk = sdlinput::virtualKey(key.keysym);
    if (vk == 0) return false;
    const bool down = key.type == SDL_KEYDOWN;
    if (sdlinput::isSystemKey(key.keysym))
        out->message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    else
        out->message = down ? WM_KEYDOWN : WM_KEYUP;
    out->wParam = static_cast<WPARAM>(vk);
    out->lParam = sdlinput::keyLParam(key);
    return true;
}

bool translateWheel(const SDL_MouseWheelEvent& wheel, MSG* out) {
    float notches = wheel.preciseY;
    // With flipped ("natural") scrolling SDL reports the opposite sign, so negating restores the
    // wheel's own direction.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // Fractions of a notch survive: with 120 units per notch, a quarter notch gives 30.
    long delta = std::lround(notches * WHEEL_DELTA);
    // The delta must fit a signed 16-bit word. Unclamped, 300 notches would be 36000 and read back
    // as -29536.
    if (delta > 32767) delta = 32767;
    if (delta < -32768) delta = -32768;
    if (delta == 0) return false;  // a sideways scroll
    out->message = WM_MOUSEWHEEL;
    // Going through 16 unsigned bits keeps the sign out of the higher bits: -120 becomes 0xFF88,
    // and wParam 0xFF880000. The low word stays 0.
    out->wParam = static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16;
    // The window sits at the screen's origin: its coordinates are the screen's.
    out->lParam = static_cast<LPARAM>((static_cast<std::uint32_t>(wheel.mouseY & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(wheel.mouseX & 0xFFFF));
    return true;
}

}  // namespace

namespace sdlinput {

int virtualKey(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 'A' + (key.sym - SDLK_a);
    // Reached when the key types no Latin letter, as on a Cyrillic layout; the letter at that
    // place on a US keyboard is used instead.
    const SDL_Scancode code = key.scancode;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
    // SDL numbers the digits 1 to 9 and then 0, on the keypad too, so both zeros are in the table
    // rather than in a run.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return VK_F1 + (code - SDL_SCANCODE_F1);
    // SDL's scancodes for F13 onwards do not follow F12 directly, though the virtual-key codes do;
    // hence a second run starting at VK_F1 + 12.
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24) return VK_F1 + 12 + (code - SDL_SCANCODE_F13);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
    for (const ScancodeKey& entry : kScancodeKeys)
        if (entry.scancode == code) return entry.vk;
    return 0;
}

bool isSystemKey(const SDL_Keysym& key) {
    // Tested first, so Ctrl overrides every case below: Ctrl+F10 is an ordinary key message too.
    if (key.mod & KMOD_CTRL) return false;
    // The Alt keys are also matched by scancode because the modifier bit may already be clear when
    // Alt itself is released.
    return (key.mod & KMOD_ALT) != 0 || key.scancode == SDL_SCANCODE_LALT || key.scancode == SDL_SCANCODE_RALT ||
           virtualKey(key) == kVkF10;
}

LPARAM keyLParam(const SDL_KeyboardEvent& key) {
    std::uint32_t value = 1;  // repeat count
    // Narrower than isSystemKey: F10 without Alt is a system key but leaves bit 29 clear.
    // Releasing a key with Alt held gives 0xE0000001.
    if ((key.keysym.mod & KMOD_ALT) != 0 && (key.keysym.mod & KMOD_CTRL) == 0) value |= 1u << 29;
    if (key.type == SDL_KEYUP)
        value |= (1u << 30) | (1u << 31);
    else if (key.repeat != 0)
        value |= 1u << 30;
    return static_cast<LPARAM>(value);
}

int buttonVirtualKey(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return VK_LBUTTON;
    case SDL_BUTTON_MIDDLE:
        return VK_MBUTTON;
    case SDL_BUTTON_RIGHT:
        return VK_RBUTTON;
    case SDL_BUTTON_X1:
        return kVkXButton1;
    case SDL_BUTTON_X2:
        return kVkXButton2;
    default:
        return 0;
    }
}

// On false, out has been reset and holds only hwnd, so callers must check the result before using
// the message.
bool translate(const SDL_Event& event, HWND hwnd, MSG* out) {
    *out = MSG{};
    out->hwnd = hwnd;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return translateKey(event.key, out);
    case SDL_MOUSEWHEEL:
        return translateWheel(event.wheel, out);
    case SDL_WINDOWEVENT:
        // Moves, resizes, focus changes and the like produce no message.
        if (event.window.event != SDL_WINDOWEVENT_CLOSE) return false;
        out->message = WM_CLOSE;
        return true;
    case SDL_QUIT:
        out->message = WM_CLOSE;
        return true;
    default:
        return false;
    }
}

}  // namespace sdlinput

namespace sdlbackend {

void pumpEvents() {
    if (!videoStarted()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Comes before the target is looked up, so key state stays right even when no window takes
        // the event.
        noteInput(event);
        const HWND target = targetOf(event);
        MSG msg;
        if (target != nullptr && sdlinput::translate(event, target, &msg))
            PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
}

bool takeQuitRequest() {
    if (!videoStarted()) return false;
    // SDL turns a caught signal into its quit event while pumping; without this call a fresh one
    // would be missed.
    SDL_PumpEvents();
    SDL_Event event;
    // Removes at most one quit event and leaves keys and other input queued for pumpEvents.
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// The event goes back into SDL's queue, where the next pumpEvents turns it into WM_CLOSE for the
// main window, or another takeQuitRequest finds it.
void postQuitRequest() {
    if (!videoStarted()) return;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace sdlbackend

std::int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey > 255) return 0;
    // Brings the state up to date for callers that poll keys without reading messages. It also
    // posts messages for whatever was pending.
    sdlbackend::pumpEvents();
    KeyState& state = keyState();
    const bool pressed = state.pressed[virtualKey];
    state.pressed[virtualKey] = false;
    // The high bit means down now, the low bit pressed since the last query. A key newly held
    // gives 0x8001, then 0x8000 on the next query if no repeat arrives; a finished tap gives 1
    // once.
    return static_cast<std::int16_t>((state.down[virtualKey] ? 0x8000 : 0) | (pressed ? 1 : 0));
}

// How SDL's input records become window messages, and how a mode request
// picks one of the display's modes. Events and modes are built in memory:
// no SDL call, no display.
#include "platform/sdl/SdlDisplayModes.h"
#include "platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

namespace {

// Feeds hand-made SDL records through the translation code and compares the results with the Win32
// values the rest of the program expects. Small builders fill in just the fields a case needs and
// leave the others zero. Key, wheel, close and button tables cover the path from an SDL event to a
// message or virtual key; the last two tests cover the choice of a display mode from a list.
// Nothing is carried over from one test to another, so their order does not matter.
SDL_Keysym keysym(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Keysym key{};
    key.sym = sym;
    key.scancode = scancode;
    key.mod = mod;
    return key;
}

SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.repeat = repeat;
    event.key.keysym = keysym(0, scancode, mod);  // no layout: the key place decides
    return event;
}

// An arbitrary value that points to no window. Translation has to pass the handle on without
// looking behind it, and the tests merely compare it.
HWND fakeWindow() { return reinterpret_cast<HWND>(0x1000); }

// A key symbol from a to z decides by itself; otherwise the scancode does. Left and right
// modifiers share one code, function keys count up from VK_F1 (F13 is 0x70 + 12 = 0x7C), and 0
// means that the key has no counterpart.
TEST(VirtualKeys, FollowTheLayoutForLettersAndTheKeyPlaceOtherwise) {
    const struct {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int vk;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_a, SDL_SCANCODE_Q, 'A'},          // AZERTY: the key that types "a"
        {0x0439, SDL_SCANCODE_Q, 'Q'},          // a Cyrillic letter: the key's place
        {SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},  // AZERTY's top row still gives digits
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F4, SDL_SCANCODE_F4, VK_F1 + 3},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F1 + 11},
        {SDLK_F13, SDL_SCANCODE_F13, 0x7C},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
        {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 0xBD},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, 0xBF},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sdlinput::virtualKey(keysym(c.sym, c.scancode)), c.vk) << SDL_GetScancodeName(c.scancode);
}

// Alt together with Ctrl is left out, since that is how Windows sees AltGr, which types ordinary
// characters. The Alt key counts even with no modifier set, as can happen when it is released.
TEST(VirtualKeys, SystemKeysAreAltWithoutCtrlTheAltKeyAndF10) {
    const struct {
        SDL_Scancode scancode;
        Uint16 mod;
        bool system;
    } cases[] = {
        {SDL_SCANCODE_RETURN, KMOD_LALT, true}, {SDL_SCANCODE_RETURN, KMOD_NONE, false},
        {SDL_SCANCODE_F4, KMOD_RALT, true},     {SDL_SCANCODE_A, KMOD_LALT | KMOD_LCTRL, false},
        {SDL_SCANCODE_LALT, KMOD_LALT, true},   {SDL_SCANCODE_LALT, KMOD_NONE, true},
        {SDL_SCANCODE_F10, KMOD_NONE, true},    {SDL_SCANCODE_SPACE, KMOD_SHIFT, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sdlinput::isSystemKey(keysym(0, c.scancode, c.mod)), c.system) << SDL_GetScancodeName(c.scancode);
}

// The low word of lParam is the repeat count, 1 throughout. Bit 29 means Alt was held, bit 30 that
// the key was already down and bit 31 that it is being released. A plain release is thus
// 0xC0000001, and one with Alt 0xE0000001. F10 makes a system message without Alt, so its bit 29
// stays clear.
TEST(Translation, KeyEventsBecomeKeyMessages) {
    const struct {
        SDL_Event event;
        UINT message;
        WPARAM vk;
        LPARAM lParam;
    } cases[] = {
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), WM_KEYDOWN, VK_ESCAPE, 1},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, KMOD_NONE, 1), WM_KEYDOWN, VK_SPACE, 1 | (1 << 30)},
        {keyEvent(SDL_KEYUP, SDL_SCANCODE_A), WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001u)},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), WM_SYSKEYDOWN, VK_RETURN, 1 | (1 << 29)},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT), WM_SYSKEYDOWN, VK_F1 + 3, 1 | (1 << 29)},
        {keyEvent(SDL_KEYUP, SDL_SCANCODE_F4, KMOD_LALT), WM_SYSKEYUP, VK_F1 + 3, static_cast<LPARAM>(0xE0000001u)},
        {keyEvent(SDL_KEYDOWN, SDL_SCANCODE_F10), WM_SYSKEYDOWN, VK_F1 + 9, 1},
    };
    for (const auto& c : cases) {
        MSG msg;
        ASSERT_TRUE(sdlinput::translate(c.event, fakeWindow(), &msg));
        EXPECT_EQ(msg.hwnd, fakeWindow());
        EXPECT_EQ(msg.message, c.message) << c.vk;
        EXPECT_EQ(msg.wParam, c.vk);
        EXPECT_EQ(msg.lParam, c.lParam) << c.vk;
    }
    MSG msg;
    // A key with no virtual key makes no message, so the caller must not use msg after a false
    // answer.
    EXPECT_FALSE(sdlinput::translate(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), fakeWindow(), &msg));
}

// One notch is 120 and a flipped wheel changes the sign. The delta has to fit a signed 16-bit
// word, so 1000 notches, which would be 120000, stop at 32767 instead of wrapping to a wrong value
// or direction.
TEST(Translation, WheelNotchesAreWheelDeltaInTheHighWord) {
    const struct {
        float notches;
        Uint32 direction;
        int delta;  // 0: no message
    } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 120},   {-2, SDL_MOUSEWHEEL_NORMAL, -240},
                 {1, SDL_MOUSEWHEEL_FLIPPED, -120}, {0.5f, SDL_MOUSEWHEEL_NORMAL, 60},
                 {0, SDL_MOUSEWHEEL_NORMAL, 0},     {1000, SDL_MOUSEWHEEL_NORMAL, 32767}};
    for (const auto& c : cases) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.preciseY = c.notches;
        // Cuts fractions off, so half a notch is 0 here; the expected 60 can come from preciseY
        // alone.
        event.wheel.y = static_cast<Sint32>(c.notches);
        event.wheel.direction = c.direction;
        event.wheel.mouseX = 10;
        event.wheel.mouseY = 20;
        MSG msg;
        const bool made = sdlinput::translate(event, fakeWindow(), &msg);
        EXPECT_EQ(made, c.delta != 0) << c.notches;
        // Without a message msg was not filled, so there is nothing to compare.
        if (!made) continue;
        EXPECT_EQ(msg.message, WM_MOUSEWHEEL);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(msg.wParam), c.delta);
        // The pointer's y is in the high word and its x in the low one.
        EXPECT_EQ(msg.lParam, (20 << 16) | 10);
    }
}

// The second argument matters for SDL_WINDOWEVENT alone; the other types used below leave it at 0.
SDL_Event windowEvent(Uint32 type, Uint8 windowEventId = 0) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEventId;
    return event;
}

TEST(Translation, CloseButtonAndApplicationQuitBecomeWmClose) {
    const struct {
        SDL_Event event;
        bool close;
    } cases[] = {{windowEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE), true},
                 {windowEvent(SDL_QUIT), true},
                 {windowEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED), false},
                 {windowEvent(SDL_MOUSEMOTION), false}};
    for (const auto& c : cases) {
        MSG msg;
        // Fatal, because msg holds nothing to compare if the translation made no message.
        ASSERT_EQ(sdlinput::translate(c.event, fakeWindow(), &msg), c.close) << c.event.type;
        if (c.close) {
            EXPECT_EQ(msg.message, WM_CLOSE);
            EXPECT_EQ(msg.hwnd, fakeWindow());
        }
    }
}

TEST(Translation, MouseButtonsHaveTheirVirtualKeys) {
    const struct {
        Uint8 button;
        int vk;
    } cases[] = {{SDL_BUTTON_LEFT, VK_LBUTTON}, {SDL_BUTTON_MIDDLE, VK_MBUTTON}, {SDL_BUTTON_RIGHT, VK_RBUTTON},
                 {SDL_BUTTON_X1, 0x05},         {SDL_BUTTON_X2, 0x06},           {9, 0}};
    // Button 9 has no virtual key and gives 0, the same answer as for an unknown key.
    for (const auto& c : cases) EXPECT_EQ(sdlinput::buttonVirtualKey(c.button), c.vk) << int(c.button);
}

// Sets the four properties that the choice of a mode is tested with: size, pixel format and
// refresh rate.
SDL_DisplayMode mode(int w, int h, Uint32 format, int refresh) {
    SDL_DisplayMode m{};
    m.w = w;
    m.h = h;
    m.format = format;
    m.refresh_rate = refresh;
    return m;
}

// The answer is an index into the list, or -1 if no mode fits; a near match is not taken. Whatever
// dmFields leaves out comes from the desktop mode, so a request for 640 x 480 alone finds the
// 32-bit mode at index 1 and not the 16-bit one before it.
TEST(DisplayModes, RequestPicksAModeOfThatSizeAndDepthOrNone) {
    // The two 1024 x 768 modes differ in refresh rate alone, with the unwanted 75 Hz first. Taking
    // simply the first match would give 2 where 3 is expected.
    const SDL_DisplayMode modes[] = {
        mode(640, 480, SDL_PIXELFORMAT_RGB565, 60),
        mode(640, 480, SDL_PIXELFORMAT_RGB888, 60),
        mode(1024, 768, SDL_PIXELFORMAT_RGB888, 75),
        mode(1024, 768, SDL_PIXELFORMAT_RGB888, 60),
    };
    const SDL_DisplayMode desktop = mode(1024, 768, SDL_PIXELFORMAT_RGB888, 60);
    const struct {
        DWORD fields;
        DWORD width, height, bits;
        int index;
    } cases[] = {
        {DM_PELSWIDTH | DM_PELSHEIGHT, 640, 480, 0, 1},  // the desktop's depth
        {DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL, 640, 480, 16, 0},
        {DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL, 640, 480, 32, 1},
        {DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL, 1024, 768, 32, 3},  // the desktop's refresh rate
        {DM_PELSWIDTH | DM_PELSHEIGHT, 800, 600, 0, -1},
        {DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL, 1024, 768, 16, -1},
        {DM_BITSPERPEL, 0, 0, 32, 3},  // size left out: the desktop's
    };
    for (const auto& c : cases) {
        DEVMODEA request{};
        // Width, height and depth are filled in for each case, even where the flag is missing. A 0
        // without its flag must be read as left out and not as a size or depth of zero.
        request.dmFields = c.fields;
        request.dmPelsWidth = c.width;
        request.dmPelsHeight = c.height;
        request.dmBitsPerPel = c.bits;
        EXPECT_EQ(sdlbackend::findDisplayMode(modes, 4, desktop, request), c.index)
            << c.width << "x" << c.height << "x" << c.bits;
    }
    DEVMODEA any{};
    // With a count of 0 the array must not be read, though the pointer is valid and the empty
    // request would otherwise match the desktop's mode.
    EXPECT_EQ(sdlbackend::findDisplayMode(modes, 0, desktop, any), -1);
}

TEST(DisplayModes, DepthIsCountedAsWindowsCountsIt) {
    // Padding counts: RGB888 has 24 bits of colour but takes 4 bytes per pixel, so it is 32, while
    // RGB24 packs its pixels into 3 bytes and is 24. Counting colour bits would leave a request
    // for 32 bits without a match among RGB888 modes.
    EXPECT_EQ(sdlbackend::bitsPerPixelOf(SDL_PIXELFORMAT_RGB888), 32);
    EXPECT_EQ(sdlbackend::bitsPerPixelOf(SDL_PIXELFORMAT_ARGB8888), 32);
    EXPECT_EQ(sdlbackend::bitsPerPixelOf(SDL_PIXELFORMAT_RGB24), 24);
    EXPECT_EQ(sdlbackend::bitsPerPixelOf(SDL_PIXELFORMAT_RGB565), 16);
}

}  // namespace

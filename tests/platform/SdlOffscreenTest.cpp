// The SDL back end on SDL's offscreen video driver: real SDL windows and GL
// contexts (EGL), real SDL event queue, no display. Tests skip where SDL
// cannot start that driver.
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "platform/WindowCore.h"
#include "platform/sdl/SdlHooks.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Before SDL starts, whoever runs the test.
const bool offscreenDriver = setenv("SDL_VIDEODRIVER", "offscreen", 1) == 0;

// Filled by the hook that SetUp installs and cleared there for each test, so an entry belongs to
// the running test.
std::vector<std::string> boxes;

// Gives each test a fresh window state on the offscreen driver, plus helpers that build windows, a
// pixel format request and input events. Tests do not destroy the windows they make; resetWindows
// runs before and after each one.
class SdlOffscreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(offscreenDriver);
        sdlhooks::resetWindows();
        sdlhooks::setMessageBoxHook([](HWND, const char* text, const char* caption, UINT) {
            boxes.push_back(std::string(caption) + ": " + text);
            return IDOK;
        });
        boxes.clear();
        // Asking for the desktop mode needs SDL's video part running, so this call doubles as the
        // test of whether the driver starts at all.
        DEVMODEA probe{};
        if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &probe))
            GTEST_SKIP() << "SDL's offscreen driver does not start here";
    }
    void TearDown() override { sdlhooks::resetWindows(); }

    // Several tests may call this in one process, so the class can already be registered; the
    // result of RegisterClassA is therefore not looked at. A failure would show in the returned
    // handle.
    static HWND makeWindow(int width, int height) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "sdl test";
        RegisterClassA(&windowClass);
        return CreateWindowExA(0, "sdl test", "sdl test", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr,
                               nullptr);
    }

    // Asks for 32 bits of depth, which is more than the tests insist on: 24 are enough for them.
    static PIXELFORMATDESCRIPTOR showRequest() {
        PIXELFORMATDESCRIPTOR request{};
        request.nSize = sizeof request;
        request.nVersion = 1;
        request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        request.cColorBits = 32;
        request.cDepthBits = 32;
        request.cStencilBits = 8;
        return request;
    }

    // Keys go to the window whose context is current, as keyboard focus would send them.
    static void push(SDL_Event event) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            event.key.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
        // SDL answers 1 for a queued event, 0 for a filtered one and a negative number for an
        // error. The assertion leaves just this helper, so the calling test goes on after a
        // failure.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Leaves the window id at 0; push fills it in, because the target depends on the context
    // current at that moment.
    static SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.keysym.mod = mod;
        return event;
    }
};

TEST_F(SdlOffscreen, ShowsRequestGetsAContextWithTheDeepestDepthOffered) {
    HWND hwnd = makeWindow(64, 48);
    HDC hdc = GetDC(hwnd);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDC(hwnd), hdc) << "one DC for the window's life";
    const PIXELFORMATDESCRIPTOR request = showRequest();
    // The order is fixed: window, DC, chosen format, set format, context, current context. Each
    // step needs the result of the one before, hence the fatal assertions.
    const int format = ChoosePixelFormat(hdc, &request);
    ASSERT_GT(format, 0);
    ASSERT_TRUE(SetPixelFormat(hdc, format, &request));
    HGLRC context = wglCreateContext(hdc);
    ASSERT_NE(context, nullptr);
    // SDL makes a new context current by itself, so the back end has to undo that to behave like
    // wglCreateContext.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "creating a context does not make it current";
    ASSERT_TRUE(wglMakeCurrent(hdc, context));

    // Double buffering is asked for, but offscreen surfaces have one buffer.
    int depth = 0, stencil = 0, red = 0;
    // SDL reads these sizes from the current context, so they can be asked for only after
    // wglMakeCurrent.
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 8);
    EXPECT_EQ(red, 8);
    EXPECT_NE(wglGetProcAddress("glActiveTextureARB"), nullptr);

    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[3] = {};
    // Read before SwapBuffers, since a swap may leave the contents of the back buffer undefined.
    // The pixel at 5,5 lies well inside the 64 x 48 window and must show the full green of the
    // clear.
    glReadPixels(5, 5, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_TRUE(SwapBuffers(hdc));

    // Unbound before it is deleted, so that no deleted context stays current for the tests that
    // follow.
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(ReleaseDC(hwnd, hdc), 1);
}

TEST_F(SdlOffscreen, NothingWorksWithoutAWindowOrAFormat) {
    const PIXELFORMATDESCRIPTOR request = showRequest();
    EXPECT_EQ(GetDC(nullptr), nullptr);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &request), 0);
    EXPECT_FALSE(SetPixelFormat(nullptr, 1, &request));
    EXPECT_EQ(wglCreateContext(nullptr), nullptr);
    EXPECT_FALSE(SwapBuffers(nullptr));
    // A new window has a DC at once but no format, so context creation must fail until
    // SetPixelFormat has been called.
    HDC hdc = GetDC(makeWindow(8, 8));
    EXPECT_EQ(wglCreateContext(hdc), nullptr) << "no pixel format yet";
    PIXELFORMATDESCRIPTOR bitmap = request;
    // Drops PFD_DRAW_TO_WINDOW, so the request no longer describes something a window's DC could
    // serve.
    bitmap.dwFlags = PFD_SUPPORT_OPENGL;
    EXPECT_EQ(ChoosePixelFormat(hdc, &bitmap), 0) << "not for a window";
}

TEST_F(SdlOffscreen, PendingInputReachesTheQueueAsMessages) {
    HWND hwnd = makeWindow(32, 32);
    HDC hdc = GetDC(hwnd);
    const PIXELFORMATDESCRIPTOR request = showRequest();
    ASSERT_TRUE(SetPixelFormat(hdc, ChoosePixelFormat(hdc, &request), &request));
    HGLRC context = wglCreateContext(hdc);
    ASSERT_TRUE(wglMakeCurrent(hdc, context));
    // Creating the window and binding its context can leave events of their own. They are pumped
    // in and thrown away so that the four pushed below come out first.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    push(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1.0f;
    push(wheel);
    SDL_Event quit{};
    quit.type = SDL_QUIT;  // what SIGTERM becomes
    push(quit);

    const struct {
        UINT message;
        WPARAM wParam;
    } expected[] = {{WM_KEYDOWN, VK_ESCAPE},
                    {WM_SYSKEYDOWN, VK_RETURN},
                    {WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(-120)) << 16},
                    {WM_CLOSE, 0}};
    // The messages must come out in the order the events went in. One wheel notch down is -120,
    // which as a 16-bit word is 0xFF88, so wParam is 0xFF880000; the cast to WORD keeps the sign
    // out of the higher bits.
    for (const auto& e : expected) {
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_REMOVE)) << e.message;
        EXPECT_EQ(msg.hwnd, hwnd);
        EXPECT_EQ(msg.message, e.message);
        EXPECT_EQ(msg.wParam, e.wParam);
        if (e.message == WM_SYSKEYDOWN) {
            // Bit 29 of lParam tells that Alt was held.
            EXPECT_NE(msg.lParam & (1 << 29), 0);
        }
    }
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
}

TEST_F(SdlOffscreen, ButtonPressesAreLatchedUntilQueried) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The answer is dropped: this query uses up a press that may still be latched from before the
    // test.
    GetAsyncKeyState(VK_RBUTTON);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;

    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    // The low bit reports a press since the last query and the high bit a button held now. Both
    // events are handled within the query itself, so a quick click between two queries is not
    // lost.
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 1) << "pressed since the last query, up now";
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 0);
    SDL_PushEvent(&down);
    // The result is a signed 16-bit value and negative while the button is held; the cast makes it
    // comparable with 0x8001.
    EXPECT_EQ(static_cast<std::uint16_t>(GetAsyncKeyState(VK_RBUTTON)), 0x8001);
    EXPECT_EQ(static_cast<std::uint16_t>(GetAsyncKeyState(VK_RBUTTON)), 0x8000);
    SDL_PushEvent(&up);
    // The press was already reported, so a release alone leaves neither bit set.
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 0);
    EXPECT_EQ(GetAsyncKeyState(0), 0);
    EXPECT_EQ(GetAsyncKeyState(300), 0);
}

TEST_F(SdlOffscreen, ModesTheDisplayLacksAreRefusedAndTheDesktopIsReported) {
    DEVMODEA desktop{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop));
    EXPECT_GT(desktop.dmPelsWidth, 0u);
    EXPECT_GT(desktop.dmPelsHeight, 0u);
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, nullptr));

    DEVMODEA odd{};
    odd.dmSize = 148;
    odd.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    odd.dmPelsWidth = 123;
    odd.dmPelsHeight = 45;
    // No display is expected to offer 123 x 45. The refusal must be reported, and returning to the
    // desktop mode must succeed even though no mode was entered.
    EXPECT_EQ(ChangeDisplaySettingsA(&odd, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

TEST_F(SdlOffscreen, CursorCountsLikeWindowsAndTheClockNeverReadsZero) {
    // ShowCursor answers the count after the change. The tests compare with start because earlier
    // calls may have moved the count.
    const int start = ShowCursor(TRUE);
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(FALSE), start - 2);
    EXPECT_EQ(ShowCursor(TRUE), start - 1);
    ShowCursor(TRUE);
    const std::uint32_t first = clockMs();
    EXPECT_NE(first, 0u);
    // Not strictly greater, since both readings can fall into the same millisecond.
    EXPECT_GE(clockMs(), first);
}

// Adds a running DemoWindow that opens without the settings dialog. It is built on the heap
// because its constructor opens the window, which has to wait until the base SetUp has prepared
// SDL.
class SdlDemoWindow : public SdlOffscreen {
protected:
    void SetUp() override {
        SdlOffscreen::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for here
        // before a window is opened.
        if (IsSkipped()) return;
        lastClock = 0;
        window = new DemoWindow("Vrok Demosystem", false, 0);
    }
    void TearDown() override {
        // The window goes before resetWindows clears the state beneath it. After a skip the
        // pointer is still null and deleting it does nothing.
        delete window;
        SdlOffscreen::TearDown();
    }
    DemoWindow* window = nullptr;
};

TEST_F(SdlDemoWindow, OpensABorderlessWindowAtTheOriginWithItsContextCurrent) {
    ASSERT_EQ(window->quit, 0) << (boxes.empty() ? "" : boxes[0]);
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), static_cast<SDL_GLContext>(window->hglrc));
    const Uint32 flags = SDL_GetWindowFlags(sdlWindow);
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
    // The starting values differ from the expected ones, so a query that writes nothing cannot
    // pass.
    int x = -1, y = -1, w = 0, h = 0;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    SDL_GetWindowSize(sdlWindow, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Vrok Demosystem");
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlDemoWindow, AltEnterRefusedByTheDriverStillFlipsTheFlagAndKeepsTheContext) {
    ASSERT_EQ(window->quit, 0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A generated name counts as a texture only once it has been bound. From here on, glIsTexture
    // shows whether the context and its objects survived the switches.
    glBindTexture(GL_TEXTURE_2D, texture);
    push(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    window->frame();
    // The flag follows the key press and not the driver's answer, so the second press brings it
    // back to 0.
    EXPECT_EQ(window->fullscreen, 1);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), static_cast<SDL_GLContext>(window->hglrc));
    EXPECT_TRUE(glIsTexture(texture));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    window->frame();
    EXPECT_EQ(window->fullscreen, 0);
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_EQ(window->quit, 0);
}

TEST_F(SdlDemoWindow, TerminationClosesTheWindowAndEndsTheShow) {
    ASSERT_EQ(window->quit, 0);
    push(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    window->frame();
    EXPECT_EQ(window->keys[int{'A'}], 1);
    EXPECT_EQ(window->quit, 0);

    // SDL holds the signal as its quit event; the pump makes it WM_CLOSE.
    ASSERT_EQ(raise(SIGTERM), 0);
    window->frame();
    EXPECT_EQ(window->quit, 1);
    // The window's record must still be readable after the close, because the show looks at it
    // until it has stopped.
    EXPECT_TRUE(window->hwnd->destroyed);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "no window on screen any more";
    // The pass that met the close may still draw on the context.
    glClear(GL_COLOR_BUFFER_BIT);
    // Forces the clear to be carried out now, so a context lost with the window would show up
    // inside this test.
    glFinish();
}

}  // namespace

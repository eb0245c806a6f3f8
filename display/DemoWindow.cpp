/*
 * Builds the window in a fixed order: settings from the dialog or the defaults, window class,
 * display mode, window, then the OpenGL context. Win32 calls back through two free functions that
 * forward to the object in currentWindow, and those handlers write the same members that the
 * constructor and frame() read. The quit member is the shared stop signal: the dialog, the message
 * handler and a failed context all set it. Each later frame() samples input, pumps messages,
 * presents and measures time.
 */
#include "display/DemoWindow.h"
#include "display/StartState.h"

#include "platform/GL.h"

#include <cstring>

DemoWindow* currentWindow = nullptr;
DEVMODEA displayMode;
std::uint32_t lastClock = 0;

DemoWindow::DemoWindow(const char* title, bool showDialog, std::uint8_t screenshots) {
    // Must come first: the dialog and the window send messages while they are being created, and
    // the callbacks find this object only through this pointer.
    currentWindow = this;
    this->title = title;
    quit = 0;
    hwnd = nullptr;
    hdc = nullptr;
    hglrc = nullptr;
    frameTime = 0.0;
    frameClock = 0;
    useDefaultSettings();  // until the dialog, or its absence, decides
    std::memset(&windowClass, 0, sizeof windowClass);
    reset();
    this->screenshots = screenshots;

    bool dialogShown = false;
    if (showDialog) {
        const INT_PTR result =
            DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kSettingsDialogId), nullptr, dialogProc, 0);
        // Only -1 means the dialog could not be shown. A cancelled dialog returns 0 and still
        // counts as shown; its quit flag ends the construction below.
        dialogShown = result != -1;
    }
    if (!dialogShown) useDefaultSettings();
    if (quit) return;

    // CS_OWNDC gives the window one device context for its whole life, which suits an hdc held
    // from createContext to releaseContext.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = title;
    RegisterClassA(&windowClass);

    if (fullscreen) {
        enterDisplayMode();
        fullscreen = 1;
    } else {
        ChangeDisplaySettingsA(nullptr, 0);
        fullscreen = 0;
    }

    // A popup has no border or caption, so the client area is exactly width x height, the size
    // setDefaultState gives the viewport.
    hwnd = CreateWindowExA(WS_EX_APPWINDOW, title, title, WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    frame();
    // Nothing is held yet on a first construction: releasing first clears
    // the input state that frame() may have sampled, so the show starts from
    // a blank key table whatever the window's creation queued. A failure of
    // createContext has set `quit` and shown its message already.
    releaseContext();
    (void)createContext();
}

DemoWindow::~DemoWindow() {
    releaseContext();
    if (fullscreen) ChangeDisplaySettingsA(nullptr, 0);
    quit = 1;
    ShowCursor(TRUE);
}

// 640 x 480, the display's depth unchanged, windowed.
void DemoWindow::useDefaultSettings() {
    width = 640;
    height = 480;
    bitsPerPixel = 0;
    fullscreen = 0;
}

// Refills the pixel format request that createContext passes to ChoosePixelFormat, and blanks
// keys, buttons and wheel. The depths are wishes: ChoosePixelFormat picks the nearest format on
// offer.
void DemoWindow::reset() {
    std::memset(&pixelFormat, 0, sizeof pixelFormat);
    pixelFormat.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pixelFormat.nVersion = 1;
    pixelFormat.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pixelFormat.iPixelType = PFD_TYPE_RGBA;
    pixelFormat.cColorBits = 32;
    pixelFormat.cDepthBits = 32;
    pixelFormat.cStencilBits = 8;
    std::memset(keys, 0, sizeof keys);
    mouseLeft = mouseMiddle = mouseRight = 0;
    prevMouseLeft = prevMouseMiddle = prevMouseRight = 0;
    wheelUp = wheelDown = 0;
}

// The context is detached before it is deleted, and the device context goes last. The handles are
// then nulled, so a second call only resets the input and the format request.
void DemoWindow::releaseContext() {
    if (hdc != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        if (hglrc != nullptr) wglDeleteContext(hglrc);
        ReleaseDC(hwnd, hdc);
        hdc = nullptr;
        hglrc = nullptr;
    }
    reset();
}

void DemoWindow::enterDisplayMode() {
    std::memset(&displayMode, 0, sizeof displayMode);
    displayMode.dmSize = kDisplayModeSize;
    displayMode.dmPelsWidth = static_cast<DWORD>(width);
    displayMode.dmPelsHeight = static_cast<DWORD>(height);
    displayMode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    // With a depth of 0, DM_BITSPERPEL stays out of dmFields and the mode switch ignores the
    // colour depth.
    if (bitsPerPixel != 0) {
        displayMode.dmBitsPerPel = bitsPerPixel;
        displayMode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    }
    ChangeDisplaySettingsA(&displayMode, CDS_FULLSCREEN);
}

// The order is fixed: wglCreateContext needs a device context whose pixel format is set, and the
// GL calls in setDefaultState need the context current.
int DemoWindow::createContext() {
    const char* error = nullptr;
    hdc = GetDC(hwnd);
    const int format = ChoosePixelFormat(hdc, &pixelFormat);
    // ChoosePixelFormat returns 0 on failure, which SetPixelFormat refuses, so this one test
    // covers both calls.
    if (!SetPixelFormat(hdc, format, &pixelFormat)) {
        error = "pixelformat";
    } else {
        hglrc = wglCreateContext(hdc);
        if (hglrc == nullptr || !wglMakeCurrent(hdc, hglrc)) error = "rendering context";
    }
    if (error != nullptr) {
        MessageBoxA(hwnd, error, "Error", MB_ICONERROR);
        quit = 1;
        PostQuitMessage(0);
        return -1;
    }

    ShowWindow(hwnd, SW_SHOW);
    SetFocus(hwnd);
    ShowCursor(fullscreen ? FALSE : TRUE);
    UpdateWindow(hwnd);
    setDefaultState();
    frame();
    return 0;
}

void DemoWindow::setDefaultState() {
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // NOTE: the far argument is negative on purpose: depth then rises from
    // -1 at 0.5 towards 79.5 / 80.5 and nothing in front of the eye is
    // clipped by distance.
    gluPerspective(90.0, width / static_cast<double>(height), 0.5, -80.0);
    setStartState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void DemoWindow::frame() {
    glFlush();

    // The old samples move over before new ones are taken, so a previous 0 with a current 1 marks
    // a fresh press.
    prevMouseLeft = mouseLeft;
    prevMouseMiddle = mouseMiddle;
    prevMouseRight = mouseRight;
    mouseLeft = GetAsyncKeyState(VK_LBUTTON) != 0 ? 1 : 0;
    mouseMiddle = GetAsyncKeyState(VK_MBUTTON) != 0 ? 1 : 0;
    mouseRight = GetAsyncKeyState(VK_RBUTTON) != 0 ? 1 : 0;
    // Cleared before the pump because WM_MOUSEWHEEL sets them during it; they tell only of the
    // messages pumped in this frame.
    wheelUp = 0;
    wheelDown = 0;

    // Peeking first keeps GetMessageA from blocking when the queue is empty.
    while (PeekMessageA(&msg, hwnd, 0, 0, PM_NOREMOVE)) {
        const BOOL got = GetMessageA(&msg, hwnd, 0, 0);
        if (got == 0 || got == -1) return;  // the quit message: this frame is neither presented nor timed
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    SwapBuffers(hdc);

    // Seeds the clock on the first frame, which would otherwise count all the time since the
    // clock's zero.
    if (lastClock == 0) lastClock = clockMs();
    const std::uint32_t now = clockMs();
    frameClock = static_cast<std::int32_t>(now);
    // The unsigned difference survives a wrap of the 32-bit clock: from 4294967290 to 10 gives 16
    // ms, stored as 0.016.
    frameTime = static_cast<std::uint32_t>(now - lastClock) * 0.001;
    lastClock = now;
}

LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (currentWindow == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    return currentWindow->handleMessage(hwnd, message, wParam, lParam);
}

INT_PTR dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (currentWindow == nullptr) return 0;
    return currentWindow->handleDialog(hwnd, message, wParam, lParam);
}

// Browser back end: the functions of platform/Win32.h that WindowCore does
// not implement, over the page.
//
// - Windows: the one window is the page's canvas; its size is the canvas's
//   drawing size, and the page scales it to fit its place.
// - GL: WebGL 1 under our fixed-function layer (WebGLContext.cpp). The
//   browser shows the canvas when a frame's step returns, so SwapBuffers
//   has nothing left to do; the drawing buffer is preserved, so a
//   screenshot taken in the next frame reads the picture on the screen, as
//   the show's does before its swap.
// - Display modes: the page's fullscreen. No browser changes the screen's
//   resolution or depth: a fullscreen mode shows the canvas over the whole
//   screen, scaled, at the resolution chosen.
// - Dialog: the page's start panel has already been answered; the program
//   walks the dialog procedure through the same choices (dialogAnswer).
// - Message boxes: shown on the page (and in the console).
// Everything runs on the browser's main thread.
#include "platform/WindowCore.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <cstdio>

namespace {

struct State {
    PIXELFORMATDESCRIPTOR pixelFormat{};
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    int cursor = 0;
};

State& state() {
    static State instance;
    return instance;
}

// The handle of the one dialog: it has no window of its own.
HWND__ dialogWindow;

// One device context per window: its address stands for it.
HDC deviceContextOf(HWND hwnd) { return reinterpret_cast<HDC>(hwnd); }

EM_JS(int, pageScreenWidth, (), { return (window.screen && window.screen.width) || 1024; });
EM_JS(int, pageScreenHeight, (), { return (window.screen && window.screen.height) || 768; });
EM_JS(void, pageFullscreen, (int on), {
    if (Module.vrokPage) Module.vrokPage.fullscreen(!!on);
});
EM_JS(void, pageCursor, (int shown), {
    if (Module.vrokPage) Module.vrokPage.cursor(!!shown);
});
EM_JS(void, pageCanvasSize, (int width, int height), {
    if (Module.vrokPage) Module.vrokPage.canvasSize(width, height);
});

}  // namespace

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
    pageFullscreen(mode != nullptr && (flags & CDS_FULLSCREEN) != 0);
    return DISP_CHANGE_SUCCESSFUL;
}

BOOL EnumDisplaySettingsA(const char*, DWORD modeNumber, DEVMODEA* mode) {
    if (mode == nullptr || modeNumber != ENUM_CURRENT_SETTINGS) return FALSE;
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode->dmBitsPerPel = 32;
    mode->dmPelsWidth = static_cast<DWORD>(pageScreenWidth());
    mode->dmPelsHeight = static_cast<DWORD>(pageScreenHeight());
    mode->dmDisplayFrequency = 60;
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int) {
    if (hwnd == nullptr) return FALSE;
    const bool wasVisible = hwnd->visible;
    hwnd->visible = true;
    webbackend::listenForInput(hwnd);
    return wasVisible;
}

HWND SetFocus(HWND hwnd) { return hwnd; }

int ShowCursor(BOOL show) {
    state().cursor += show ? 1 : -1;
    pageCursor(state().cursor >= 0);
    return state().cursor;
}

BOOL UpdateWindow(HWND hwnd) { return hwnd != nullptr; }

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    if (hwnd == &dialogWindow) return TRUE;
    if (hwnd == nullptr) return FALSE;
    hwnd->x = x;
    hwnd->y = y;
    if (!(flags & SWP_NOSIZE)) {
        hwnd->width = cx;
        hwnd->height = cy;
        pageCanvasSize(cx, cy);
    }
    if (flags & SWP_SHOWWINDOW) hwnd->visible = true;
    return TRUE;
}

HDC GetDC(HWND hwnd) { return hwnd != nullptr && !hwnd->destroyed ? deviceContextOf(hwnd) : nullptr; }
int ReleaseDC(HWND, HDC hdc) { return hdc != nullptr; }

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request) {
    return hdc != nullptr && request != nullptr ? 1 : 0;
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* request) {
    if (request != nullptr) state().pixelFormat = *request;
    return hdc != nullptr && format > 0 ? TRUE : FALSE;
}

BOOL SwapBuffers(HDC hdc) { return hdc != nullptr ? TRUE : FALSE; }

HGLRC wglCreateContext(HDC hdc) {
    if (hdc == nullptr) return nullptr;
    const HWND hwnd = reinterpret_cast<HWND>(hdc);
    pageCanvasSize(hwnd->width, hwnd->height);
    return webbackend::createContext(hwnd->width, hwnd->height);
}

BOOL wglMakeCurrent(HDC, HGLRC context) { return webbackend::makeCurrent(context) ? TRUE : FALSE; }
BOOL wglDeleteContext(HGLRC context) { return webbackend::deleteContext(context) ? TRUE : FALSE; }
void* wglGetProcAddress(const char* name) { return webbackend::procAddress(name); }

std::int16_t GetAsyncKeyState(int virtualKey) { return webbackend::buttonState(virtualKey); }

int MessageBoxA(HWND, const char* text, const char* caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
    webhost::showMessage(caption != nullptr ? caption : "", text != nullptr ? text : "");
    return IDOK;
}

INT_PTR DialogBoxParamA(HINSTANCE, const char*, HWND, DLGPROC dialogProc, LPARAM param) {
    const webhost::DialogAnswer answer = webhost::dialogAnswer();
    if (dialogProc == nullptr || answer == nullptr) return -1;
    state().dialogEnded = false;
    state().dialogResult = 0;
    dialogProc(&dialogWindow, WM_INITDIALOG, 0, param);
    answer(&dialogWindow, dialogProc);
    // An answer that never ends the dialog counts as the dialog failing.
    return state().dialogEnded ? state().dialogResult : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    if (dialog != &dialogWindow) return FALSE;
    state().dialogEnded = true;
    state().dialogResult = result;
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND, int, UINT, WPARAM, LPARAM) { return 0; }

std::uint32_t clockMs() {
    static const double start = emscripten_get_now();
    return static_cast<std::uint32_t>(emscripten_get_now() - start) + 1;
}

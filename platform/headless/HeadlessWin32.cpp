// Headless back end: the functions of platform/Win32.h that WindowCore does
// not implement, with no display at all.
//
// - GL: one EGL context on Mesa's surfaceless platform (desktop OpenGL,
//   compatibility profile). Each window draws into a framebuffer object of
//   its own size, made and bound when its context is made current; the
//   "back buffer" is that object, SwapBuffers finishes the frame.
// - Input: only what tests post (PostMessageA) and the button hooks.
// - Dialogs: -1 unless a test scripts one; message boxes go to stderr as
//   "caption: text" and are recorded.
// - Display modes: recorded, never applied.
// Everything runs on the one thread that calls it.
#include "platform/WindowCore.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessGL.h"

#include <chrono>
#include <cstdio>
#include <map>

namespace {

struct State {
    std::vector<headless::MessageBoxRecord> boxes;
    bool echoBoxes = true;
    DEVMODEA lastMode{};
    int modeChanges = 0;
    DEVMODEA desktop{0, DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT, 32, 1024, 768, 60};
    bool failPixelFormat = false;
    bool failContext = false;
    PIXELFORMATDESCRIPTOR pixelFormat{};
    bool manualClock = false;
    std::uint32_t clock = 1;
    std::map<int, std::int16_t> buttons;  // bit 15 down, bit 0 pressed since the last query
    headless::DialogScript dialogScript;
    std::map<int, int> dialogChecks;
    POINT dialogPosition{};
    HWND dialogInsertAfter = nullptr;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    int cursor = 0;
    int swaps = 0;
};

State& state() {
    static State instance;
    return instance;
}

// The handle of the one dialog a scripted run shows.
HWND__ dialogWindow;

std::uint32_t realClock() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1;
}

}  // namespace

namespace headless {

const std::vector<MessageBoxRecord>& messageBoxes() { return state().boxes; }
void echoMessageBoxes(bool echo) { state().echoBoxes = echo; }
const DEVMODEA& lastDisplayMode() { return state().lastMode; }
int displayModeChanges() { return state().modeChanges; }

void setDesktopMode(int width, int height, int bitsPerPixel) {
    state().desktop.dmPelsWidth = static_cast<DWORD>(width);
    state().desktop.dmPelsHeight = static_cast<DWORD>(height);
    state().desktop.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
}

void failSetPixelFormat(bool fail) { state().failPixelFormat = fail; }
void failCreateContext(bool fail) { state().failContext = fail; }
const PIXELFORMATDESCRIPTOR& lastPixelFormat() { return state().pixelFormat; }

void setClock(std::uint32_t ms) {
    state().manualClock = true;
    state().clock = ms;
}

void useRealClock() { state().manualClock = false; }

void pressButton(int virtualKey) { state().buttons[virtualKey] = static_cast<std::int16_t>(0x8001); }
void releaseButton(int virtualKey) { state().buttons[virtualKey] &= 0x0001; }

void setDialogScript(DialogScript script) { state().dialogScript = std::move(script); }

int dialogCheck(int controlId) {
    auto found = state().dialogChecks.find(controlId);
    return found == state().dialogChecks.end() ? 0 : found->second;
}

POINT lastDialogPosition() { return state().dialogPosition; }
HWND lastDialogInsertAfter() { return state().dialogInsertAfter; }
int cursorCount() { return state().cursor; }
int swapCount() { return state().swaps; }

void reset() {
    windowcore::reset();
    headlessgl::releaseAll();
    State fresh;
    fresh.desktop = state().desktop;
    state() = std::move(fresh);
}

}  // namespace headless

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    state().lastMode = mode ? *mode : DEVMODEA{};
    ++state().modeChanges;
    return DISP_CHANGE_SUCCESSFUL;
}

BOOL EnumDisplaySettingsA(const char*, DWORD modeNumber, DEVMODEA* mode) {
    if (mode == nullptr || modeNumber != ENUM_CURRENT_SETTINGS) return FALSE;
    const WORD size = mode->dmSize;
    *mode = state().desktop;
    mode->dmSize = size;
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int) {
    if (hwnd == nullptr) return FALSE;
    const bool wasVisible = hwnd->visible;
    hwnd->visible = true;
    return wasVisible;
}

HWND SetFocus(HWND hwnd) { return hwnd; }

int ShowCursor(BOOL show) {
    state().cursor += show ? 1 : -1;
    return state().cursor;
}

BOOL UpdateWindow(HWND hwnd) { return hwnd != nullptr; }

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (hwnd == &dialogWindow) {
        state().dialogPosition = POINT{x, y};
        state().dialogInsertAfter = insertAfter;
        return TRUE;
    }
    if (hwnd == nullptr) return FALSE;
    hwnd->x = x;
    hwnd->y = y;
    if (!(flags & SWP_NOSIZE)) {
        hwnd->width = cx;
        hwnd->height = cy;
    }
    if (flags & SWP_SHOWWINDOW) hwnd->visible = true;
    return TRUE;
}

HDC GetDC(HWND hwnd) { return headlessgl::deviceContext(hwnd); }
int ReleaseDC(HWND, HDC hdc) { return hdc != nullptr; }

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request) {
    return (hdc != nullptr && request != nullptr) ? 1 : 0;
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* request) {
    if (request) state().pixelFormat = *request;
    return (hdc != nullptr && format > 0 && !state().failPixelFormat) ? TRUE : FALSE;
}

BOOL SwapBuffers(HDC hdc) {
    if (hdc == nullptr || !headlessgl::finishFrame(hdc)) return FALSE;
    ++state().swaps;
    return TRUE;
}

HGLRC wglCreateContext(HDC hdc) {
    if (hdc == nullptr || state().failContext) return nullptr;
    return headlessgl::createContext();
}

BOOL wglMakeCurrent(HDC hdc, HGLRC context) { return headlessgl::makeCurrent(hdc, context) ? TRUE : FALSE; }
BOOL wglDeleteContext(HGLRC context) { return headlessgl::deleteContext(context) ? TRUE : FALSE; }
void* wglGetProcAddress(const char* name) { return headlessgl::procAddress(name); }

std::int16_t GetAsyncKeyState(int virtualKey) {
    auto found = state().buttons.find(virtualKey);
    if (found == state().buttons.end()) return 0;
    const std::int16_t result = found->second;
    found->second &= static_cast<std::int16_t>(0x8000);  // the press is reported once
    return result;
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    const std::string t = text ? text : "";
    const std::string c = caption ? caption : "";
    state().boxes.push_back({owner, t, c, type});
    if (state().echoBoxes) std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
    return IDOK;
}

INT_PTR DialogBoxParamA(HINSTANCE, const char*, HWND, DLGPROC dialogProc, LPARAM param) {
    if (!state().dialogScript || dialogProc == nullptr) return -1;
    state().dialogEnded = false;
    state().dialogResult = 0;
    dialogProc(&dialogWindow, WM_INITDIALOG, 0, param);
    state().dialogScript(&dialogWindow, dialogProc);
    // A script that never ends the dialog would leave a real one open for
    // ever; here it counts as the dialog failing to run.
    return state().dialogEnded ? state().dialogResult : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    if (dialog != &dialogWindow) return FALSE;
    state().dialogEnded = true;
    state().dialogResult = result;
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int controlId, UINT message, WPARAM wParam, LPARAM) {
    if (dialog != &dialogWindow) return 0;
    if (message == BM_SETCHECK) state().dialogChecks[controlId] = static_cast<int>(wParam);
    return 0;
}

std::uint32_t clockMs() { return state().manualClock ? state().clock : realClock(); }

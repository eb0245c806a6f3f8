// SDL back end: the SDL side of the windows that WindowCore keeps.
//
// Implements: GetDC, ReleaseDC, ShowWindow, SetFocus, UpdateWindow,
// SetWindowPos. All on the program's one thread.
//
// A window's SDL window is made only when its pixel format is set (SDL
// picks the visual from the GL attributes when it creates a window), hidden,
// borderless, at the place and size of the HWND. Destroying the HWND hides
// the SDL window but keeps it: the GL context may still be current on it
// until the show tears down, and SDL_Quit at exit frees it. The screen saver
// is held off while a window is on screen.
#include "platform/WindowCore.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlHooks.h"

#include <memory>
#include <vector>

namespace sdlbackend {

DialogPlacer dialogPlacer = nullptr;

}  // namespace sdlbackend

namespace {

using sdlbackend::WindowRecord;

constexpr int kSwHide = 0;
constexpr UINT kSwpNoMove = 0x0002;

struct WindowState {
    std::vector<std::unique_ptr<WindowRecord>> records;
    HWND focus = nullptr;
};

WindowState& windows() {
    static WindowState state;
    return state;
}

bool anyWindowShown() {
    for (const auto& record : windows().records)
        if (record->window != nullptr && (SDL_GetWindowFlags(record->window) & SDL_WINDOW_SHOWN) != 0) return true;
    return false;
}

void onDestroy(HWND hwnd) {
    for (auto& record : windows().records) {
        if (record->hwnd != hwnd) continue;
        if (record->window != nullptr) SDL_HideWindow(record->window);
        record->hwnd = nullptr;
    }
    if (windows().focus == hwnd) windows().focus = nullptr;
    if (sdlbackend::videoStarted() && !anyWindowShown()) SDL_EnableScreenSaver();
}

}  // namespace

namespace sdlbackend {

WindowRecord* recordFor(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    for (auto& record : windows().records)
        if (record->hwnd == hwnd) return record.get();
    return nullptr;
}

WindowRecord* recordFor(HDC hdc) {
    for (auto& record : windows().records)
        if (reinterpret_cast<HDC>(record.get()) == hdc) return record.get();
    return nullptr;
}

WindowRecord* recordForWindowId(Uint32 windowId) {
    for (auto& record : windows().records)
        if (record->window != nullptr && SDL_GetWindowID(record->window) == windowId) return record.get();
    return nullptr;
}

HWND mainWindow() {
    for (auto& record : windows().records)
        if (record->hwnd != nullptr && record->window != nullptr) return record->hwnd;
    return nullptr;
}

bool createSdlWindow(WindowRecord& record) {
    if (record.window != nullptr) {
        SDL_DestroyWindow(record.window);
        record.window = nullptr;
    }
    const HWND hwnd = record.hwnd;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    record.window = SDL_CreateWindow(hwnd->title.c_str(), hwnd->x, hwnd->y, hwnd->width > 0 ? hwnd->width : 1,
                                     hwnd->height > 0 ? hwnd->height : 1, flags);
    if (record.window == nullptr) return false;
    applyDisplayMode(record.window);
    if (hwnd->visible) {
        SDL_ShowWindow(record.window);
        SDL_DisableScreenSaver();
    }
    return true;
}

}  // namespace sdlbackend

void sdlhooks::resetWindows() {
    if (sdlbackend::videoStarted()) SDL_GL_MakeCurrent(nullptr, nullptr);
    for (auto& record : windows().records)
        if (record->window != nullptr) SDL_DestroyWindow(record->window);
    windows().records.clear();
    windows().focus = nullptr;
    windowcore::reset();
}

HDC GetDC(HWND hwnd) {
    if (hwnd == nullptr || hwnd->destroyed) return nullptr;
    WindowRecord* record = sdlbackend::recordFor(hwnd);
    if (record == nullptr) {
        windows().records.push_back(std::make_unique<WindowRecord>());
        record = windows().records.back().get();
        record->hwnd = hwnd;
        hwnd->backend = record;
        windowcore::setDestroyHook(onDestroy);
    }
    return reinterpret_cast<HDC>(record);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    const WindowRecord* record = sdlbackend::recordFor(hdc);
    return record != nullptr && record->hwnd == hwnd ? 1 : 0;
}

BOOL ShowWindow(HWND hwnd, int command) {
    if (hwnd == nullptr || hwnd->destroyed) return FALSE;
    const BOOL wasVisible = hwnd->visible ? TRUE : FALSE;
    hwnd->visible = command != kSwHide;
    if (WindowRecord* record = sdlbackend::recordFor(hwnd); record && record->window) {
        if (hwnd->visible) {
            SDL_ShowWindow(record->window);
            SDL_DisableScreenSaver();
        } else {
            SDL_HideWindow(record->window);
            if (!anyWindowShown()) SDL_EnableScreenSaver();
        }
    }
    return wasVisible;
}

HWND SetFocus(HWND hwnd) {
    const HWND previous = windows().focus;
    if (hwnd == nullptr || hwnd->destroyed) return previous;
    windows().focus = hwnd;
    if (WindowRecord* record = sdlbackend::recordFor(hwnd); record && record->window && hwnd->visible) {
        SDL_RaiseWindow(record->window);
        SDL_SetWindowInputFocus(record->window);
    }
    return previous;
}

BOOL UpdateWindow(HWND hwnd) { return hwnd != nullptr && !hwnd->destroyed ? TRUE : FALSE; }

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (sdlbackend::dialogPlacer != nullptr && sdlbackend::dialogPlacer(hwnd, insertAfter, x, y, cx, cy, flags))
        return TRUE;
    if (hwnd == nullptr || hwnd->destroyed) return FALSE;
    if ((flags & kSwpNoMove) == 0) {
        hwnd->x = x;
        hwnd->y = y;
    }
    if ((flags & SWP_NOSIZE) == 0) {
        hwnd->width = cx;
        hwnd->height = cy;
    }
    WindowRecord* record = sdlbackend::recordFor(hwnd);
    SDL_Window* window = record != nullptr ? record->window : nullptr;
    if (window != nullptr) {
        // A fullscreen SDL window keeps these for its return to the desktop.
        SDL_SetWindowPosition(window, hwnd->x, hwnd->y);
        SDL_SetWindowSize(window, hwnd->width > 0 ? hwnd->width : 1, hwnd->height > 0 ? hwnd->height : 1);
        SDL_SetWindowAlwaysOnTop(window, insertAfter == HWND_TOPMOST ? SDL_TRUE : SDL_FALSE);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
    return TRUE;
}

/*
 * Turns a bare SDL window into a framed, resizable one and collects the left-button drags and
 * redraw needs that its events bring. watchWindow registers an SDL event watch, which files what
 * concerns the watched window into one shared record as events are queued. takePointer and
 * takeRedrawRequest then empty that record at the caller's pace. The events themselves stay in
 * SDL's queue for the message pump.
 */
#include "platform/sdl/SdlViewer.h"

#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <deque>

namespace sdlviewer {

bool makeOrdinaryWindow(HWND hwnd, int width, int height) {
    const auto* record = sdlbackend::recordFor(hwnd);
    if (record == nullptr || record->window == nullptr) return false;
    SDL_SetWindowBordered(record->window, SDL_TRUE);
    SDL_SetWindowResizable(record->window, SDL_TRUE);
    SDL_SetWindowSize(record->window, width, height);
    SDL_SetWindowPosition(record->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return true;
}

bool drawableSize(HWND hwnd, int* width, int* height) {
    const auto* record = sdlbackend::recordFor(hwnd);
    // On failure both outputs keep whatever the caller had in them.
    if (record == nullptr || record->window == nullptr) return false;
    SDL_GL_GetDrawableSize(record->window, width, height);
    return true;
}

namespace {

struct Watch {
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    // Set and cleared only by events of the watched window; motion is dropped while it is false.
    bool buttonDown = false;
    bool redraw = false;
    std::deque<Pointer> pointers;
};

Watch watch;

// Window coordinates to drawable pixels (they differ on a high-density screen).
Pointer toDrawable(Pointer::Kind kind, int x, int y) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(watch.window, &ww, &wh);
    SDL_GL_GetDrawableSize(watch.window, &dw, &dh);
    // A size of zero would divide by zero or flatten the point, so the coordinates then stay as
    // they came.
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
        // With a window 800 wide and a drawable of 1600, x = 400 becomes 400 * 1600 / 800 = 800.
        // The product is widened so that it cannot overflow an int.
        x = static_cast<int>(static_cast<long long>(x) * dw / ww);
        y = static_cast<int>(static_cast<long long>(y) * dh / wh);
    }
    return {kind, x, y};
}

// Called by SDL as each event is queued, on the thread that pumps.
int SDLCALL note(void*, SDL_Event* event) {
    switch (event->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event->button.windowID != watch.id || event->button.button != SDL_BUTTON_LEFT) break;
        watch.buttonDown = event->type == SDL_MOUSEBUTTONDOWN;
        watch.pointers.push_back(toDrawable(watch.buttonDown ? Pointer::kDown : Pointer::kUp, event->button.x,
                                            event->button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event->motion.windowID != watch.id || !watch.buttonDown) break;
        // One move stands for all that came since the last was taken.
        if (!watch.pointers.empty() && watch.pointers.back().kind == Pointer::kMove) watch.pointers.pop_back();
        // Down, move, move, up is therefore taken as down, the latest move, up; presses and
        // releases are never merged.
        watch.pointers.push_back(toDrawable(Pointer::kMove, event->motion.x, event->motion.y));
        break;
    case SDL_WINDOWEVENT:
        if (event->window.windowID != watch.id) break;
        switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            watch.redraw = true;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // SDL ignores what an event watch returns, so this drops nothing.
    return 1;
}

}  // namespace

bool watchWindow(HWND hwnd) {
    const auto* record = sdlbackend::recordFor(hwnd);
    if (record == nullptr || record->window == nullptr) return false;
    // Registered on the first call only, since a second registration would note each event twice.
    // A later call just switches the window and id.
    if (watch.window == nullptr) SDL_AddEventWatch(note, nullptr);
    watch.window = record->window;
    watch.id = SDL_GetWindowID(record->window);
    return true;
}

bool takePointer(Pointer* out) {
    if (watch.pointers.empty()) return false;
    *out = watch.pointers.front();
    watch.pointers.pop_front();
    return true;
}

bool takeRedrawRequest() {
    const bool redraw = watch.redraw;
    watch.redraw = false;
    return redraw;
}

// Waiting pumps events, so note may already have run when this returns.
bool waitForEvent(int timeoutMs) { return SDL_WaitEventTimeout(nullptr, timeoutMs) != 0; }

}  // namespace sdlviewer

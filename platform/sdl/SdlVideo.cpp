// SDL back end: video start-up and shut-down, display modes, the cursor,
// message boxes and the millisecond clock.
//
// Implements: ChangeDisplaySettingsA, EnumDisplaySettingsA, ShowCursor,
// MessageBoxA, clockMs. All on the program's one thread.
//
// A message box is GTK's, as the dialogs are (SDL's own waits for a child
// process that a termination request never reaches); without a display it
// is one line on standard error.
//
// A display-mode change is tied to the show's window, as SDL does it: a
// request that names a mode the display really has (same size and, when
// asked, same depth) is kept, and the window goes fullscreen in that mode
// now or as soon as it exists. A request for a mode the display lacks is
// refused (DISP_CHANGE_FAILED) and changes nothing: under Xvfb the screen's
// own mode is the only one. A null request returns to the desktop mode.
#include "platform/WindowCore.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlDisplayModes.h"
#include "platform/sdl/SdlHooks.h"

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct VideoState {
    bool atExitInstalled = false;
    bool fullscreenAsked = false;
    SDL_DisplayMode mode{};  // the mode asked last, valid while fullscreenAsked
    int cursorCount = 0;     // ShowCursor's display counter; shown while >= 0
    sdlhooks::MessageBoxHook messageBoxHook;
    const char* problem = nullptr;  // why video could not start, for the messages
};

VideoState& video() {
    static VideoState state;
    return state;
}

const auto processStart = std::chrono::steady_clock::now();

void stopVideo() {
    // Also hands the desktop its own mode back if the show ends fullscreen.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
}

void applyCursor() {
    if (sdlbackend::videoStarted()) SDL_ShowCursor(video().cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

std::vector<SDL_DisplayMode> displayModes() {
    std::vector<SDL_DisplayMode> modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.push_back(mode);
    }
    return modes;
}

void fillRecord(const SDL_DisplayMode& mode, DEVMODEA* record) {
    record->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    record->dmBitsPerPel = static_cast<DWORD>(sdlbackend::bitsPerPixelOf(mode.format));
    record->dmPelsWidth = static_cast<DWORD>(mode.w);
    record->dmPelsHeight = static_cast<DWORD>(mode.h);
    record->dmDisplayFrequency = static_cast<DWORD>(mode.refresh_rate);
}

// SDL tries one video driver after another; the libraries behind the ones
// that cannot start here print their complaints to stderr (Wayland's, when
// no compositor runs). The failure that matters reaches the user through
// the show's own messages, so stderr is quiet meanwhile.
int initVideoQuietly() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (saved >= 0 && sink >= 0) dup2(saved, STDERR_FILENO);
    if (sink >= 0) close(sink);
    if (saved >= 0) close(saved);
    return result;
}

}  // namespace

namespace sdlbackend {

bool startVideo() {
    if (videoStarted()) return true;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The screen saver is held off by the windows themselves (see createSdlWindow).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (initVideoQuietly() != 0) {
        video().problem = "no display";
        return false;
    }
    // Without a display SDL falls back to drawing into memory, where nobody
    // would see the show; that driver is used only when asked for by name.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (swapNeedsFinish() && (asked == nullptr || std::strcmp(asked, SDL_GetCurrentVideoDriver()) != 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video().problem = "no display: DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
    if (!video().atExitInstalled) {
        std::atexit(stopVideo);
        video().atExitInstalled = true;
    }
    SDL_StopTextInput();
    windowcore::setPumpHook(pumpEvents);
    applyCursor();
    return true;
}

bool videoStarted() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool swapNeedsFinish() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void applyDisplayMode(SDL_Window* window) {
    if (window == nullptr || !video().fullscreenAsked) return;
    if (SDL_SetWindowDisplayMode(window, &video().mode) != 0 ||
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
        SDL_SetWindowFullscreen(window, 0);
}

}  // namespace sdlbackend

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    VideoState& state = video();
    if (mode == nullptr) {
        state.fullscreenAsked = false;
        if (sdlbackend::videoStarted())
            if (HWND hwnd = sdlbackend::mainWindow())
                if (auto* record = sdlbackend::recordFor(hwnd); record && record->window)
                    SDL_SetWindowFullscreen(record->window, 0);
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!sdlbackend::startVideo()) return DISP_CHANGE_FAILED;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return DISP_CHANGE_FAILED;
    const std::vector<SDL_DisplayMode> modes = displayModes();
    const int index = sdlbackend::findDisplayMode(modes.data(), static_cast<int>(modes.size()), desktop, *mode);
    if (index < 0) return DISP_CHANGE_FAILED;
    state.mode = modes[static_cast<std::size_t>(index)];
    state.fullscreenAsked = true;
    if (HWND hwnd = sdlbackend::mainWindow())
        if (auto* record = sdlbackend::recordFor(hwnd); record && record->window) {
            sdlbackend::applyDisplayMode(record->window);
            if ((SDL_GetWindowFlags(record->window) & SDL_WINDOW_FULLSCREEN) == 0) {
                state.fullscreenAsked = false;
                return DISP_CHANGE_FAILED;
            }
        }
    return DISP_CHANGE_SUCCESSFUL;
}

BOOL EnumDisplaySettingsA(const char*, DWORD modeNumber, DEVMODEA* mode) {
    if (mode == nullptr || !sdlbackend::startVideo()) return FALSE;
    SDL_DisplayMode found;
    int failed;
    if (modeNumber == ENUM_CURRENT_SETTINGS)
        failed = SDL_GetCurrentDisplayMode(0, &found);
    else if (modeNumber == static_cast<DWORD>(-2))  // the registry's mode: the desktop's
        failed = SDL_GetDesktopDisplayMode(0, &found);
    else
        failed = SDL_GetDisplayMode(0, static_cast<int>(modeNumber), &found);
    if (failed != 0) return FALSE;
    fillRecord(found, mode);
    return TRUE;
}

int ShowCursor(BOOL show) {
    video().cursorCount += show ? 1 : -1;
    applyCursor();
    return video().cursorCount;
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    if (video().messageBoxHook) return video().messageBoxHook(owner, text, caption, type);
    if (!sdlbackend::showGtkMessageBox(text, caption, type)) {
        // Nowhere to show it: one line on stderr, with the reason when known.
        std::fprintf(stderr, "%s: %s%s%s%s\n", caption ? caption : "", text ? text : "", video().problem ? " (" : "",
                     video().problem ? video().problem : "", video().problem ? ")" : "");
    }
    return IDOK;
}

void sdlhooks::setMessageBoxHook(MessageBoxHook hook) { video().messageBoxHook = std::move(hook); }

std::uint32_t clockMs() {
    const auto elapsed = std::chrono::steady_clock::now() - processStart;
    // Counted from 1, so that a reading is never the "no reading yet" 0.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) + 1;
}

#include "platform/sdl/SdlViewer.h"

#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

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
    if (record == nullptr || record->window == nullptr) return false;
    SDL_GL_GetDrawableSize(record->window, width, height);
    return true;
}

}  // namespace sdlviewer

// Mode choice for ChangeDisplaySettingsA (see SdlDisplayModes.h). Pure; any thread.
#include "platform/sdl/SdlDisplayModes.h"

namespace sdlbackend {

// Goes by bytes because SDL counts only the bits in use: a 4-byte format without alpha has 24 bits
// in SDL, but is a 32-bit mode to Windows. Likewise a 15-bit format in 2 bytes counts as 16.
int bitsPerPixelOf(Uint32 format) {
    switch (SDL_BYTESPERPIXEL(format)) {
    case 4:
        return 32;
    case 3:
        return 24;
    case 2:
        return 16;
    default:
        return static_cast<int>(SDL_BITSPERPIXEL(format));
    }
}

int findDisplayMode(const SDL_DisplayMode* modes, int count, const SDL_DisplayMode& desktop, const DEVMODEA& request) {
    const int width = (request.dmFields & DM_PELSWIDTH) ? static_cast<int>(request.dmPelsWidth) : desktop.w;
    const int height = (request.dmFields & DM_PELSHEIGHT) ? static_cast<int>(request.dmPelsHeight) : desktop.h;
    const int bits =
        (request.dmFields & DM_BITSPERPEL) ? static_cast<int>(request.dmBitsPerPel) : bitsPerPixelOf(desktop.format);
    int best = -1;
    int bestScore = -1;
    for (int i = 0; i < count; ++i) {
        const SDL_DisplayMode& mode = modes[i];
        if (mode.w != width || mode.h != height || bitsPerPixelOf(mode.format) != bits) continue;
        // Scores run from 0 to 3. The refresh rate weighs 2 and the format 1, so a mode with only
        // the right rate beats one with only the right format.
        const int score = (mode.refresh_rate == desktop.refresh_rate ? 2 : 0) + (mode.format == desktop.format ? 1 : 0);
        // bestScore starts at -1, so a match scoring 0 is still taken; the strict comparison keeps
        // the earliest of equals.
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace sdlbackend

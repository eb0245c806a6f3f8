// What the files of the browser back end share among themselves.
#pragma once

#include "platform/Win32.h"

#include <cstdint>

namespace webbackend {

// The one canvas the show draws on, as the page names it.
constexpr const char* kCanvas = "#vrok-canvas";

// WebGL 1 on the canvas, sized `width` x `height`, made current with the
// fixed-function layer over it. Null when the browser gives no WebGL.
HGLRC createContext(int width, int height);
bool makeCurrent(HGLRC context);
bool deleteContext(HGLRC context);
// The entry points the layer offers by name (the multitexture extension).
void* procAddress(const char* name);

// Keyboard and mouse: listens on the page once, and posts what arrives to
// the window as the messages it stands for.
void listenForInput(HWND hwnd);
std::int16_t buttonState(int virtualKey);

// The silent clock of a still frame: the song time is whatever is set.
void useSilentClock(std::uint32_t ms);
bool silentClock();

}  // namespace webbackend

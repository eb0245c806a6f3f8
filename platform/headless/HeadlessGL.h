// The GL side of the headless back end (HeadlessEgl.cpp): EGL surfaceless
// contexts of the API that HeadlessApi.h names, and one framebuffer object
// per window and context.
#pragma once

#include "platform/Win32.h"

namespace headlessgl {

HDC deviceContext(HWND hwnd);
HGLRC createContext();
bool makeCurrent(HDC hdc, HGLRC context);
bool deleteContext(HGLRC context);
void* procAddress(const char* name);
// Finishes the drawing of the frame; false without a current context.
bool finishFrame(HDC hdc);
void releaseAll();

}  // namespace headlessgl

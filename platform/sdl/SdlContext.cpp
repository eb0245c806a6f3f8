// SDL back end: pixel formats, GL contexts and the buffer swap.
//
// Implements: ChoosePixelFormat, SetPixelFormat, SwapBuffers,
// wglCreateContext, wglMakeCurrent, wglDeleteContext, wglGetProcAddress.
// All on the program's one thread; a context is current on that thread only.
//
// The request becomes SDL GL attributes: a compatibility profile, 8 bits per
// colour channel for a 24- or 32-bit colour request (5-6-5 below), the
// requested depth, stencil and double buffering. Drivers that refuse a
// 32-bit depth buffer (most do) get the next of 24 and 16: first when the
// window is made (GLX picks its visual then), again when the context is made
// (EGL picks its config then), re-making the window with the lower depth.
#include "platform/sdl/SdlBackend.h"

#include <GL/gl.h>

namespace {

using sdlbackend::WindowRecord;

// The depth to try after `depth`, or -1 when there is none.
int lowerDepth(int depth) {
    if (depth > 24) return 24;
    if (depth > 16) return 16;
    return -1;
}

void setAttributes(const PIXELFORMATDESCRIPTOR& request, int depthBits) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    const bool trueColour = request.cColorBits >= 24;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, trueColour ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, trueColour ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, trueColour ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
}

// Makes the record's window with the highest depth the driver accepts, from
// `depth` down.
bool createWindowFrom(WindowRecord& record, int depth) {
    for (; depth >= 0; depth = lowerDepth(depth)) {
        setAttributes(record.request, depth);
        record.depthBits = depth;
        if (sdlbackend::createSdlWindow(record)) return true;
    }
    return false;
}

}  // namespace

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* request) {
    if (sdlbackend::recordFor(hdc) == nullptr || request == nullptr) return 0;
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if ((request->dwFlags & needed) != needed || request->iPixelType != PFD_TYPE_RGBA) return 0;
    return 1;  // the one format: the driver's nearest match is found by SetPixelFormat
}

BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* request) {
    WindowRecord* record = sdlbackend::recordFor(hdc);
    if (record == nullptr || record->hwnd == nullptr || format != 1 || request == nullptr) return FALSE;
    if (record->window != nullptr) return TRUE;  // a window's format is set once
    if (!sdlbackend::startVideo()) return FALSE;
    record->request = *request;
    return createWindowFrom(*record, request->cDepthBits) ? TRUE : FALSE;
}

HGLRC wglCreateContext(HDC hdc) {
    WindowRecord* record = sdlbackend::recordFor(hdc);
    if (record == nullptr || record->window == nullptr) return nullptr;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext context = SDL_GL_CreateContext(record->window);
    while (context == nullptr && lowerDepth(record->depthBits) >= 0) {
        if (!createWindowFrom(*record, lowerDepth(record->depthBits))) return nullptr;
        context = SDL_GL_CreateContext(record->window);
    }
    if (context == nullptr) return nullptr;
    // Wait for the vertical retrace where the driver offers it; the show
    // goes on without it.
    SDL_GL_SetSwapInterval(1);
    // SDL makes a new context current; wglCreateContext does not.
    SDL_GL_MakeCurrent(previousWindow, previous);
    return static_cast<HGLRC>(context);
}

BOOL wglMakeCurrent(HDC hdc, HGLRC context) {
    if (!sdlbackend::videoStarted()) return context == nullptr ? TRUE : FALSE;
    if (context == nullptr) return SDL_GL_MakeCurrent(nullptr, nullptr) == 0 ? TRUE : FALSE;
    const WindowRecord* record = sdlbackend::recordFor(hdc);
    if (record == nullptr || record->window == nullptr) return FALSE;
    return SDL_GL_MakeCurrent(record->window, static_cast<SDL_GLContext>(context)) == 0 ? TRUE : FALSE;
}

BOOL wglDeleteContext(HGLRC context) {
    if (context == nullptr || !sdlbackend::videoStarted()) return FALSE;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    return TRUE;
}

void* wglGetProcAddress(const char* name) {
    if (name == nullptr || !sdlbackend::videoStarted()) return nullptr;
    return SDL_GL_GetProcAddress(name);
}

BOOL SwapBuffers(HDC hdc) {
    const WindowRecord* record = sdlbackend::recordFor(hdc);
    if (record == nullptr || record->window == nullptr) return FALSE;
    // NOTE: without a display, a swap queues the frame's work without running
    // it; unfinished frames pile up in llvmpipe until it stalls.
    if (sdlbackend::swapNeedsFinish()) glFinish();
    SDL_GL_SwapWindow(record->window);
    return TRUE;
}

// What the one EGL headless back end (HeadlessEgl.cpp) takes from the GL
// API it draws with: desktop OpenGL (HeadlessDesktopApi.cpp, in
// vrok_platform_headless) or OpenGL ES 2.0 under the fixed-function layer
// of platform/gles (HeadlessEsApi.cpp, in vrok_platform_headless_es).
// Exactly one of the two is linked into a program.
#pragma once

#include <EGL/egl.h>

namespace headlessapi {

// Called once, before the display is opened.
void prepare();
// The API eglBindAPI is given, and the config's renderable type bit.
EGLenum api();
EGLint renderableBit();
// The attribute list for eglCreateContext; null for none.
const EGLint* contextAttributes();
// Once the API is bound: loads what it needs beyond EGL's framebuffer
// calls. False when it cannot draw.
[[nodiscard]] bool load();
// The API's own state for each context (the layer's context; null for
// desktop GL), made with the EGL context, current with it, destroyed with it.
void* createState();
void makeStateCurrent(void* state);
void destroyState(void* state);
// Called after the window's framebuffer object is bound.
void framebufferBound();
// The entry point the show looks up through wglGetProcAddress.
void* procAddress(const char* name);
// Finishes the drawing of the frame.
void finish();

}  // namespace headlessapi

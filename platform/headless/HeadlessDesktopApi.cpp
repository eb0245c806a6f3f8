// The headless back end on desktop OpenGL: EGL's OpenGL API, the system's
// GL entry points.
#include "platform/GL.h"
#include "platform/headless/HeadlessApi.h"

#include <GL/glext.h>

namespace headlessapi {

void prepare() {}

EGLenum api() { return EGL_OPENGL_API; }

EGLint renderableBit() { return EGL_OPENGL_BIT; }

const EGLint* contextAttributes() { return nullptr; }

bool load() { return true; }

void* createState() { return nullptr; }

void makeStateCurrent(void*) {}

void destroyState(void*) {}

void framebufferBound() {
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

void* procAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

void finish() { glFinish(); }

}  // namespace headlessapi

// The headless back end over OpenGL ES 2.0: EGL surfaceless ES contexts
// with the fixed-function layer (platform/gles) made current with each.
// The ES functions, the layer's and the back end's own framebuffer calls
// alike, come from eglGetProcAddress: the GL names in this program are the
// layer's.
#include "platform/gles/FixedFunctionGL.h"
#include "platform/headless/HeadlessApi.h"
#include "platform/headless/HeadlessEs.h"

#include <cstdlib>

namespace {

struct EsApi {
    bool clampToEdgeOnly = false;
    fixedgl::EsFunctions es{};
};

EsApi& esApi() {
    static EsApi instance;
    return instance;
}

void* eglLookup(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace

void headlesses::useClampToEdgeOnly(bool on) { esApi().clampToEdgeOnly = on; }

namespace headlessapi {

void prepare() {
    // NOTE: asked for ES 2, Mesa gives the newest ES it has (3.2), where a
    // call that WebGL 1 lacks would pass. Its version override holds the
    // contexts to ES 2.0, entry points and formats alike; a setting made
    // before the program started is kept.
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
}

EGLenum api() { return EGL_OPENGL_ES_API; }

EGLint renderableBit() { return EGL_OPENGL_ES2_BIT; }

const EGLint* contextAttributes() {
    static const EGLint kAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    return kAttributes;
}

bool load() { return fixedgl::loadEsFunctions(esApi().es, eglLookup); }

void* createState() {
    fixedgl::ContextOptions options;
    options.clampToEdgeOnly = esApi().clampToEdgeOnly;
    return fixedgl::createContext(esApi().es, options);
}

void makeStateCurrent(void* state) { fixedgl::makeCurrent(static_cast<fixedgl::Context*>(state)); }

void destroyState(void* state) { fixedgl::destroyContext(static_cast<fixedgl::Context*>(state)); }

void framebufferBound() {}

// Only the layer's own entry points: the ES functions must never stand in
// for GL ones of the same name.
void* procAddress(const char* name) { return fixedgl::procAddress(name); }

void finish() { esApi().es.finish(); }

}  // namespace headlessapi

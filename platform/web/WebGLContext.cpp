// Browser back end: the rendering context. WebGL 1 on the page's canvas,
// with our fixed-function layer over it; the layer draws through
// Emscripten's WebGL functions, looked up by their ES names.
//
// The context asks for no alpha channel (the show's clear colour has alpha
// 0, which must not let the page show through), a depth buffer, no
// antialiasing (the show draws aliased edges on a desktop too), and a
// preserved drawing buffer: a screenshot or a test may read the picture
// after the browser has shown it.
#include "platform/gles/FixedFunctionGL.h"
#include "platform/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// The browser gave no WebGL: the page adds what usually helps to the
// show's own message.
EM_JS(void, pageNoWebGL, (), {
    if (Module.vrokPage) Module.vrokPage.noWebGL();
});

struct WebContext {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = 0;
    fixedgl::Context* layer = nullptr;
};

void* esFunction(const char* name) { return emscripten_webgl1_get_proc_address(name); }

WebContext* asContext(HGLRC context) { return reinterpret_cast<WebContext*>(context); }

}  // namespace

namespace webbackend {

HGLRC createContext(int width, int height) {
    (void)width;
    (void)height;  // the canvas has its size already (the page sets it)
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = emscripten_webgl_create_context(kCanvas, &attributes);
    if (webgl <= 0) {
        pageNoWebGL();
        return nullptr;
    }
    fixedgl::EsFunctions es{};
    if (!fixedgl::loadEsFunctions(es, esFunction)) {
        emscripten_webgl_destroy_context(webgl);
        return nullptr;
    }
    auto* context = new WebContext;
    context->webgl = webgl;
    context->layer = fixedgl::createContext(es);
    return reinterpret_cast<HGLRC>(context);
}

bool makeCurrent(HGLRC handle) {
    WebContext* context = asContext(handle);
    if (context == nullptr) {
        emscripten_webgl_make_context_current(0);
        fixedgl::makeCurrent(nullptr);
        return true;
    }
    if (emscripten_webgl_make_context_current(context->webgl) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    fixedgl::makeCurrent(context->layer);
    return true;
}

bool deleteContext(HGLRC handle) {
    WebContext* context = asContext(handle);
    if (context == nullptr) return false;
    if (fixedgl::currentContext() == context->layer) makeCurrent(nullptr);
    fixedgl::destroyContext(context->layer);
    emscripten_webgl_destroy_context(context->webgl);
    delete context;
    return true;
}

void* procAddress(const char* name) { return fixedgl::procAddress(name); }

}  // namespace webbackend

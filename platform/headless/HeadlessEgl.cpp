// The GL side of the headless back end: EGL surfaceless contexts of the
// API HeadlessApi.h names (desktop OpenGL, or OpenGL ES 2.0 under the
// fixed-function layer), one framebuffer object per window and context.
// Only EGL and the framebuffer calls resolved here are called: the GL
// names of a program on ES are the layer's.
#include "platform/GL.h"
#include "platform/WindowCore.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessApi.h"
#include "platform/headless/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glext.h>

#include <map>
#include <memory>
#include <vector>

// A device context: the window it draws to, or a fixed size without one.
struct HDC__ {
    // When set, the window's own size is read anew at each bind and the two fields below are
    // ignored.
    HWND hwnd = nullptr;
    int width = 0;
    int height = 0;
};

namespace {

// An fbo of 0 means not made yet, since GL never hands out 0 as a name. The width and height are
// those of the storage, kept to notice a resize.
struct Framebuffer {
    GLuint fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
};

}  // namespace

struct HGLRC__ {
    EGLContext egl = EGL_NO_CONTEXT;
    void* state = nullptr;  // the API's own (headlessapi::createState)
    // Kept per context because framebuffer objects are not shared between contexts: two contexts
    // on one window each draw into an image of their own. The GL objects go with the EGL context,
    // so erasing an entry here makes no GL call.
    std::map<HDC, Framebuffer> framebuffers;
};

namespace {

struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
};

struct Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    // Set at the first attempt, whatever its outcome, so a failed start is not repeated.
    bool tried = false;
    FramebufferFunctions fb;
    // Held by pointer so that the HDC handles given out, which are also map keys, stay valid while
    // the vector grows.
    std::vector<std::unique_ptr<HDC__>> dcs;
    std::vector<std::unique_ptr<HGLRC__>> contexts;
    HGLRC current = nullptr;
    HDC currentDc = nullptr;
};

Egl& egl() {
    static Egl instance;
    return instance;
}

template <typename Proc>
bool resolve(Proc& proc, const char* name) {
    proc = reinterpret_cast<Proc>(eglGetProcAddress(name));
    return proc != nullptr;
}

// Opens the display once and caches the outcome. The display is stored only as the last step, so a
// display other than EGL_NO_DISPLAY means that the API is bound and every framebuffer function is
// resolved.
bool initDisplay() {
    Egl& e = egl();
    if (e.tried) return e.display != EGL_NO_DISPLAY;
    e.tried = true;
    // Has to come before the first EGL call: the ES variant sets an environment variable that Mesa
    // reads.
    headlessapi::prepare();
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return false;
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, headlessapi::renderableBit(), EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &e.config, 1, &count) || count < 1)
        e.config = nullptr;  // surfaceless contexts need no config (EGL_KHR_no_config_context)
    // eglCreateContext makes a context of the API bound at that time, so createContext relies on
    // this call.
    if (!eglBindAPI(headlessapi::api())) return false;
    FramebufferFunctions& f = e.fb;
    const bool framebuffers =
        resolve(f.genFramebuffers, "glGenFramebuffers") && resolve(f.bindFramebuffer, "glBindFramebuffer") &&
        resolve(f.genRenderbuffers, "glGenRenderbuffers") && resolve(f.bindRenderbuffer, "glBindRenderbuffer") &&
        resolve(f.renderbufferStorage, "glRenderbufferStorage") &&
        resolve(f.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
        resolve(f.deleteFramebuffers, "glDeleteFramebuffers") &&
        resolve(f.deleteRenderbuffers, "glDeleteRenderbuffers");
    if (!framebuffers || !headlessapi::load()) return false;
    e.display = display;
    return true;
}

// Gives at least 1 by 1, so that the renderbuffers are never empty: a window of 0 by 600 yields 1
// by 600.
void sizeOf(HDC hdc, int& width, int& height) {
    width = hdc->hwnd ? hdc->hwnd->width : hdc->width;
    height = hdc->hwnd ? hdc->hwnd->height : hdc->height;
    if (width < 1) width = 1;
    if (height < 1) height = 1;
}

// Deletes names in whichever context is current, so the one that owns fb must be. Resetting fb to
// zeros is what makes bindFramebuffer build it again.
void destroyFramebuffer(Framebuffer& fb) {
    const FramebufferFunctions& f = egl().fb;
    f.deleteFramebuffers(1, &fb.fbo);
    f.deleteRenderbuffers(1, &fb.colour);
    f.deleteRenderbuffers(1, &fb.depth);
    fb = Framebuffer{};
}

// Binds the window's framebuffer in the current context, (re)made at the
// window's size. Its contents stay from frame to frame, like a back buffer
// that nothing clears.
void bindFramebuffer(HGLRC context, HDC hdc) {
    const FramebufferFunctions& f = egl().fb;
    int width = 0, height = 0;
    sizeOf(hdc, width, height);
    Framebuffer& fb = context->framebuffers[hdc];
    // Going from 640x480 to 800x600 deletes the old objects and zeroes the entry, so the next test
    // builds new ones. The old picture is not copied over.
    if (fb.fbo != 0 && (fb.width != width || fb.height != height)) destroyFramebuffer(fb);
    if (fb.fbo == 0) {
        f.genFramebuffers(1, &fb.fbo);
        f.genRenderbuffers(1, &fb.colour);
        f.genRenderbuffers(1, &fb.depth);
        f.bindRenderbuffer(GL_RENDERBUFFER, fb.colour);
        f.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        f.bindRenderbuffer(GL_RENDERBUFFER, fb.depth);
        f.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        f.bindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
        f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.colour);
        // One packed buffer holds both depth and stencil, so it is attached at both points.
        f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
        f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fb.depth);
        fb.width = width;
        fb.height = height;
    }
    f.bindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    headlessapi::framebufferBound();
}

}  // namespace

namespace headlessgl {

// Gives the same HDC for the same window each time, so that the framebuffer lookup by HDC finds
// the picture drawn earlier.
HDC deviceContext(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    for (auto& dc : egl().dcs)
        if (dc->hwnd == hwnd) return dc.get();
    egl().dcs.push_back(std::make_unique<HDC__>());
    egl().dcs.back()->hwnd = hwnd;
    return egl().dcs.back().get();
}

// Opens the display on first use. The context is not made current here and has no framebuffer
// until makeCurrent binds one.
HGLRC createContext() {
    if (!initDisplay()) return nullptr;
    Egl& e = egl();
    EGLContext context = eglCreateContext(e.display, e.config, EGL_NO_CONTEXT, headlessapi::contextAttributes());
    if (context == EGL_NO_CONTEXT) return nullptr;
    e.contexts.push_back(std::make_unique<HGLRC__>());
    e.contexts.back()->egl = context;
    e.contexts.back()->state = headlessapi::createState();
    return e.contexts.back().get();
}

// A null context releases the current one and succeeds, even when no display was ever opened. With
// a null hdc, or when EGL refuses, the previous context stays recorded as current.
bool makeCurrent(HDC hdc, HGLRC context) {
    Egl& e = egl();
    if (context == nullptr) {
        if (e.display != EGL_NO_DISPLAY) eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        headlessapi::makeStateCurrent(nullptr);
        e.current = nullptr;
        e.currentDc = nullptr;
        return true;
    }
    if (hdc == nullptr || !eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->egl)) return false;
    e.current = context;
    e.currentDc = hdc;
    // Only valid after eglMakeCurrent, because the framebuffer calls act on the context that is
    // current.
    bindFramebuffer(context, hdc);
    headlessapi::makeStateCurrent(context->state);
    return true;
}

// Looks the handle up by address before touching it, so null or a handle that is not in the list
// just returns false.
bool deleteContext(HGLRC context) {
    Egl& e = egl();
    for (auto it = e.contexts.begin(); it != e.contexts.end(); ++it) {
        if (it->get() != context) continue;
        // Released first, because EGL puts off destroying a context that is still current, and so
        // that neither current nor the API's state keeps pointing at freed memory.
        if (e.current == context) makeCurrent(nullptr, nullptr);
        headlessapi::destroyState(context->state);
        eglDestroyContext(e.display, context->egl);
        e.contexts.erase(it);
        return true;
    }
    return false;
}

void* procAddress(const char* name) {
    if (name == nullptr || egl().current == nullptr) return nullptr;
    return headlessapi::procAddress(name);
}

// Succeeds only for the device context last made current.
bool finishFrame(HDC hdc) {
    Egl& e = egl();
    if (e.current == nullptr || e.currentDc != hdc) return false;
    // A window resized since the context was bound gets a framebuffer of its new size.
    bindFramebuffer(e.current, hdc);
    headlessapi::finish();
    return true;
}

// Every HDC and HGLRC given out before is invalid afterwards. The display stays open, so a later
// createContext starts from it without another initDisplay run.
void releaseAll() {
    Egl& e = egl();
    makeCurrent(nullptr, nullptr);
    for (auto& context : e.contexts) {
        headlessapi::destroyState(context->state);
        eglDestroyContext(e.display, context->egl);
    }
    e.contexts.clear();
    e.dcs.clear();
}

}  // namespace headlessgl

// The device context made here has no window, and deviceContext turns null away, so no window
// lookup can ever return it.
bool headless::makeStandaloneContext(int width, int height) {
    Egl& e = egl();
    e.dcs.push_back(std::make_unique<HDC__>());
    HDC dc = e.dcs.back().get();
    dc->width = width;
    dc->height = height;
    HGLRC context = headlessgl::createContext();
    return context != nullptr && headlessgl::makeCurrent(dc, context);
}

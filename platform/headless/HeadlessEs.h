// Controls of the headless back end over OpenGL ES 2.0: the functions of
// platform/headless/HeadlessGL.h on an ES 2.0 context of Mesa's
// surfaceless EGL platform, with the fixed-function layer current on it, so
// that the show draws natively as it will in a browser. The framebuffer is
// RGBA8 with a 24-bit depth buffer, as the page's canvas.
#pragma once

namespace headlesses {

// Contexts made from now on map GL_CLAMP to plain edge clamping
// (ContextOptions::clampToEdgeOnly).
void useClampToEdgeOnly(bool on);

}  // namespace headlesses

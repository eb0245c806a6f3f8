#include "tools/render/FrameDrawer.h"

#include "app/Demo.h"
#include "assets/Multitexture.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "tools/render/ShowRenderer.h"
#include "tools/render/WarmUp.h"

#include <GL/glext.h>

#include <algorithm>
#include <cstring>

namespace {

// The state as it stands, everything but the matrices (which every pass
// loads afresh), on GL's attribute stack; the show never uses that stack.
void holdState() { glPushAttrib(GL_ALL_ATTRIB_BITS); }
// Back to the state held last, which is then let go.
void releaseHeldState() { glPopAttrib(); }
// Back to the state held last, which stays held.
void returnToHeldState() {
    glPopAttrib();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
}

// One pass with the clock at t whose drawing reaches no pixel, colour or
// depth, while the GL state moves on as in a pass that is seen: the scissor
// test, which the show never turns on, holds every fragment and clear back.
void passUnseen(ShowRenderer& show, std::uint32_t t) {
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    show.pass(t);
    glDisable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

// The whole colour buffer black or white, alpha too; the state untouched.
void fillColour(bool white) {
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GLfloat level = white ? 1.0f : 0.0f;
    glClearColor(level, level, level, level);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

// The framebuffer as drawn (supersampled: before the mean), B G R A.
void readDrawn(ShowRenderer& show, std::vector<std::uint8_t>& out) {
    const int width = show.demo().window->width, height = show.demo().window->height;
    out.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
}

// Whether the framebuffer holds `pixels` (as readDrawn reads it), read back
// a band of rows at a time.
bool drawnIs(ShowRenderer& show, const std::vector<std::uint8_t>& pixels) {
    constexpr int kBandRows = 64;
    const int width = show.demo().window->width, height = show.demo().window->height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> band(row * kBandRows);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int y = 0; y < height; y += kBandRows) {
        const int rows = std::min(kBandRows, height - y);
        glReadPixels(0, y, width, rows, GL_BGRA, GL_UNSIGNED_BYTE, band.data());
        if (std::memcmp(band.data(), pixels.data() + row * static_cast<std::size_t>(y), row * rows) != 0) return false;
    }
    return true;
}

// Puts back what readDrawn read, exactly: no fragment operation touches the
// pixels on their way. The state is left as it was.
void writeDrawn(ShowRenderer& show, const std::vector<std::uint8_t>& pixels) {
    using WindowPos = void (*)(GLint, GLint);
    static const auto windowPos = reinterpret_cast<WindowPos>(wglGetProcAddress("glWindowPos2i"));
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    for (const GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        glDisable(GL_TEXTURE_2D);
    }
    for (const GLenum capability :
         {GL_BLEND, GL_DEPTH_TEST, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_FOG, GL_DITHER, GL_COLOR_LOGIC_OP})
        glDisable(capability);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelZoom(1.0f, 1.0f);
    windowPos(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(show.demo().window->width, show.demo().window->height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glPopAttrib();
}

}  // namespace

FrameDrawer::FrameDrawer(ShowRenderer& show, const ExportPlan& plan) : show_(show), plan_(plan) {
    holdState();
    if (!clearsColour(frameTime(plan_, 0))) readDrawn(show_, startColour_);
}

void FrameDrawer::draw(std::int64_t n) {
    if (n != last_ + 1) catchUp(n);
    show_.pass(frameTime(plan_, n));
    last_ = n;
}

void FrameDrawer::passAt(std::int64_t k) {
    show_.pass(frameTime(plan_, k));
    ++extra_;
}

// From the start-up's state: the state frame n finds.
void FrameDrawer::replayState(std::int64_t n) {
    returnToHeldState();
    for (const std::int64_t k : stateFrames(plan_, n)) {
        passUnseen(show_, frameTime(plan_, k));
        ++unseen_;
    }
}

void FrameDrawer::catchUp(std::int64_t n) {
    if (clearsColour(frameTime(plan_, n))) {
        replayState(n);
        return;
    }
    if (n == 0) {
        replayState(0);
        writeDrawn(show_, startColour_);
        return;
    }
    const std::int64_t clearing = lastClearingFrame(plan_, n);
    if (clearing != n - 1) {
        // Does the frame before cover every pixel?
        replayState(n - 1);
        holdState();
        fillColour(true);
        passAt(n - 1);
        std::vector<std::uint8_t> overWhite;
        readDrawn(show_, overWhite);
        releaseHeldState();
        fillColour(false);
        passAt(n - 1);
        if (drawnIs(show_, overWhite)) return;
    }
    const std::int64_t first = clearing >= 0 ? clearing : 0;
    replayState(first);
    if (clearing < 0) writeDrawn(show_, startColour_);
    for (std::int64_t k = first; k < n; ++k) passAt(k);
}

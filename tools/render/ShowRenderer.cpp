#include "tools/render/ShowRenderer.h"

#include "app/Demo.h"
#include "display/DemoWindow.h"
#include "display/SettingsControls.h"
#include "platform/GL.h"
#include "platform/headless/Headless.h"
#include "platform/sound/ClockSound.h"
#include "tools/render/Supersample.h"
#include "tools/startup/StartupReport.h"

#include <GL/glext.h>

#include <algorithm>

namespace {

// Plays the user's part in the settings dialog: the asked size, windowed, start.
void answerDialog(int width, int height) {
    headless::setDialogScript([width, height](HWND dialog, DLGPROC proc) {
        currentWindow->width = width;
        currentWindow->height = height;
        proc(dialog, WM_COMMAND, IDC_FULLSCREEN, 0);  // the fullscreen box, checked by default
        proc(dialog, WM_COMMAND, IDOK, 0);
    });
}

// Whether the show's framebuffer was made at the size the window asked:
// not when the size passes this GL's limits, nor when it had no memory for
// it. False with the reason then.
bool framebufferMade(int width, int height, std::string& reason) {
    GLint renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const GLint largestWidth = std::min(renderbuffer, viewport[0]);
    const GLint largestHeight = std::min(renderbuffer, viewport[1]);
    if (width > largestWidth || height > largestHeight) {
        reason = "this GL draws at most " + std::to_string(largestWidth) + "x" + std::to_string(largestHeight);
        return false;
    }
    const auto status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(wglGetProcAddress("glCheckFramebufferStatus"));
    if (status != nullptr && status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        reason = "this GL could not make a framebuffer that large";
        return false;
    }
    return true;
}

}  // namespace

ShowRenderer::~ShowRenderer() { delete demo_; }

bool ShowRenderer::start(int width, int height, std::string& error) { return start(width, height, 1, error); }

bool ShowRenderer::start(int width, int height, int supersample, std::string& error) {
    const int drawnWidth = width * supersample, drawnHeight = height * supersample;
    answerDialog(drawnWidth, drawnHeight);
    setSoundClock(0);
    // The show's boxes are reported here, in the tool's words, not echoed.
    headless::echoMessageBoxes(false);
    const std::size_t boxesBefore = headless::messageBoxes().size();
    demo_ = new Demo;
    if (demo_->window->quit != 0 || !demo_->start()) {
        const auto& boxes = headless::messageBoxes();
        error = boxes.size() > boxesBefore ? startupFailure(boxes[boxesBefore].text) : "the show did not start";
        return false;
    }
    // The show has drawn its start-up by now; a framebuffer that could not
    // be made is reported before any frame is asked of it.
    std::string reason;
    if (!framebufferMade(drawnWidth, drawnHeight, reason)) {
        error = "cannot draw " + std::to_string(width) + "x" + std::to_string(height) +
                (supersample > 1 ? " supersampled " + std::to_string(supersample) + " times (" +
                                       std::to_string(drawnWidth) + "x" + std::to_string(drawnHeight) + ")"
                                 : "") +
                ": " + reason;
        return false;
    }
    supersample_ = supersample;
    width_ = demo_->window->width / supersample;
    height_ = demo_->window->height / supersample;
    if (supersample > 1) drawn_.resize(static_cast<std::size_t>(demo_->window->width) * demo_->window->height * 4);
    return true;
}

void ShowRenderer::pass(std::uint32_t t) {
    setSoundClock(t);
    demo_->pass(t);
}

void ShowRenderer::readBgra(std::uint8_t* out) {
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (supersample_ == 1) {
        glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, out);
        return;
    }
    glReadPixels(0, 0, width_ * supersample_, height_ * supersample_, GL_BGRA, GL_UNSIGNED_BYTE, drawn_.data());
    averageBlocks(drawn_.data(), supersample_, width_, height_, out);
}

picture::Image ShowRenderer::readRgb() {
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width_) * height_ * 4);
    readBgra(bgra.data());
    return bgraToRgb(bgra.data(), width_, height_);
}

picture::Image bgraToRgb(const std::uint8_t* bgra, int width, int height) {
    picture::Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = bgra + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::uint8_t* to = image.pixel(0, y);
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return image;
}

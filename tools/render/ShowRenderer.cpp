#include "tools/render/ShowRenderer.h"

#include "app/Demo.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "platform/headless/Headless.h"
#include "platform/sound/ClockSound.h"
#include "tools/startup/StartupReport.h"

namespace {

// Plays the user's part in the settings dialog: the asked size, windowed, start.
void answerDialog(int width, int height) {
    headless::setDialogScript([width, height](HWND dialog, DLGPROC proc) {
        currentWindow->width = width;
        currentWindow->height = height;
        proc(dialog, WM_COMMAND, 1009, 0);  // the fullscreen box, checked by default
        proc(dialog, WM_COMMAND, IDOK, 0);
    });
}

}  // namespace

ShowRenderer::~ShowRenderer() { delete demo_; }

bool ShowRenderer::start(int width, int height, std::string& error) {
    answerDialog(width, height);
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
    width_ = demo_->window->width;
    height_ = demo_->window->height;
    return true;
}

void ShowRenderer::pass(std::uint32_t t) {
    setSoundClock(t);
    demo_->pass(t);
}

void ShowRenderer::readBgra(std::uint8_t* out) const {
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, out);
}

Image ShowRenderer::readRgb() const {
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width_) * height_ * 4);
    readBgra(bgra.data());
    return bgraToRgb(bgra.data(), width_, height_);
}

Image bgraToRgb(const std::uint8_t* bgra, int width, int height) {
    Image image;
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

#include "tools/view/Viewer.h"

#include "app/Demo.h"
#include "app/MusicPlayer.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "platform/SongControl.h"
#include "tools/view/Overlay.h"
#include "tools/view/ViewerTimeline.h"

#include <algorithm>

namespace {

constexpr int kVkComma = 0xBC;   // VK_OEM_COMMA
constexpr int kVkPeriod = 0xBE;  // VK_OEM_PERIOD

}  // namespace

Viewer::Viewer(Demo& demo, std::uint32_t from, bool paused, bool overlay)
    : demo_(demo), paused_(paused), overlay_(overlay), held_(std::min(from, viewer::kLastFrame)) {
    setSongPosition(musicModule, held_, !paused_);
}

std::uint32_t Viewer::time() const { return paused_ ? held_ : std::min(musicTime(), viewer::kLastFrame); }

void Viewer::moveTo(std::uint32_t t) {
    held_ = std::min(t, viewer::kLastFrame);
    setSongPosition(musicModule, held_, !paused_);
}

void Viewer::setPaused(bool paused) {
    if (paused == paused_) return;
    held_ = time();
    paused_ = paused;
    // Paused, the song is held silent where the picture stands; playing on,
    // it starts from there to the sample.
    setSongPosition(musicModule, held_, !paused_);
}

namespace {

Viewer* listening = nullptr;
WNDPROC windowsOwn = nullptr;

LRESULT listen(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && listening != nullptr && currentWindow != nullptr)
        listening->keyDown(static_cast<int>(wParam), currentWindow->keys[VK_SHIFT] != 0);
    return CallWindowProcA(windowsOwn, hwnd, message, wParam, lParam);
}

}  // namespace

void Viewer::listenTo(HWND window) {
    listening = this;
    windowsOwn = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listen)));
}

void Viewer::keyDown(int virtualKey, bool shift) { pending_.push_back({virtualKey, shift}); }

void Viewer::takePresses() {
    for (const Press& press : pending_) {
        const std::uint32_t now = time();
        switch (press.key) {
        case VK_SPACE:
            setPaused(!paused_);
            break;
        case VK_LEFT:
            moveTo(viewer::seek(now, press.shift ? -10000 : -1000));
            break;
        case VK_RIGHT:
            moveTo(viewer::seek(now, press.shift ? 10000 : 1000));
            break;
        case VK_PRIOR:
            moveTo(viewer::previousCut(now));
            break;
        case VK_NEXT:
            moveTo(viewer::nextCut(now));
            break;
        case VK_HOME:
            moveTo(0);
            break;
        case kVkComma:
            if (paused_) moveTo(viewer::step(now, false));
            break;
        case kVkPeriod:
            if (paused_) moveTo(viewer::step(now, true));
            break;
        case 'O':
            overlay_ = !overlay_;
            break;
        default:
            break;
        }
    }
    pending_.clear();
}

void Viewer::frame() {
    takePresses();
    // The end of the show holds its last frame.
    if (!paused_ && musicTime() >= viewer::kLastFrame) {
        paused_ = true;
        moveTo(viewer::kLastFrame);
    }
    // Every scene draws its frame from the music time alone. The night and
    // the tunnel clear only depth, but their sky and walls cover the whole
    // view, so a frame after a jump back shows nothing of the frame before.
    const std::uint32_t t = time();
    demo_.pass(t);

    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - lastFrame_).count();
    if (lastFrame_.time_since_epoch().count() != 0 && seconds > 0)
        fps_ = fps_ == 0 ? 1.0 / seconds : 0.9 * fps_ + 0.1 / seconds;
    lastFrame_ = now;
    if (overlay_) {
        OverlayInfo info;
        info.width = demo_.window->width;
        info.height = demo_.window->height;
        info.t = t;
        info.scene = viewer::sceneName(t);
        info.fps = fps_;
        info.paused = paused_;
        drawOverlay(info);
    }
}

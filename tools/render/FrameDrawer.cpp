#include "tools/render/FrameDrawer.h"

#include "tools/render/ShowRenderer.h"
#include "tools/render/WarmUp.h"

FrameDrawer::FrameDrawer(ShowRenderer& show, const ExportPlan& plan) : show_(show), plan_(plan) {
    show_.holdState();
    if (!clearsColour(frameTime(plan_, 0))) show_.readDrawn(startColour_);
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
    show_.returnToHeldState();
    for (const std::int64_t k : stateFrames(plan_, n)) {
        show_.passUnseen(frameTime(plan_, k));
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
        show_.writeDrawn(startColour_);
        return;
    }
    const std::int64_t clearing = lastClearingFrame(plan_, n);
    if (clearing != n - 1) {
        // Does the frame before cover every pixel?
        replayState(n - 1);
        show_.holdState();
        show_.fillColour(true);
        passAt(n - 1);
        show_.readDrawn(overWhite_);
        show_.releaseHeldState();
        show_.fillColour(false);
        passAt(n - 1);
        show_.readDrawn(overBlack_);
        if (overWhite_ == overBlack_) return;
    }
    const std::int64_t first = clearing >= 0 ? clearing : 0;
    replayState(first);
    if (clearing < 0) show_.writeDrawn(startColour_);
    for (std::int64_t k = first; k < n; ++k) passAt(k);
}

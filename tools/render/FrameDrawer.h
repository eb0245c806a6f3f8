// Any frame of an export's plan, in any order, drawn exactly as a single
// renderer draws it after all the frames before it (the worker of a
// parallel export, FrameWorker.h). A frame that follows the one drawn last
// is one pass of the main loop. Before any other, the state of the start-up
// comes back, and then, unseen (WarmUp.h):
// - the frames that leave the GL state the frame finds;
// - for a frame of the night or the tunnel, which keep the colour where they
//   do not draw, the frame before it, once over white and once over black:
//   when both leave the same pixels, the frame before covers every pixel
//   with what it draws (the show's blending never takes the colour below
//   into a factor, so a pixel that comes out the same over both extremes
//   comes out the same over anything); else the frames from the last one
//   that clears the colour, or from the plan's first over the colour the
//   start-up left.
#pragma once

#include "tools/render/ExportPlan.h"

#include <cstdint>
#include <vector>

class ShowRenderer;

class FrameDrawer {
public:
    // `show` has started and drawn nothing since.
    FrameDrawer(ShowRenderer& show, const ExportPlan& plan);

    // Frame n of the plan, drawn: the back buffer holds it.
    void draw(std::int64_t n);

    // Passes drawn so far beyond the frames asked, for the figures: unseen,
    // and seen (the frame before, twice; the frames from the last clearing one).
    std::int64_t unseenPasses() const { return unseen_; }
    std::int64_t extraPasses() const { return extra_; }

private:
    void catchUp(std::int64_t n);
    void replayState(std::int64_t n);
    void passAt(std::int64_t k);

    ShowRenderer& show_;
    ExportPlan plan_;
    std::int64_t last_ = -1;                // the frame drawn last; -1: none since the start-up
    std::vector<std::uint8_t> startColour_;  // when the plan starts in a scene that keeps the colour
    std::int64_t unseen_ = 0, extra_ = 0;
};

// Which frame each worker of an export draws next (WorkerPool.h). The
// plan's frames go out in chunks of contiguous frames, each chunk to the
// first worker that needs one; a worker draws its chunk in order, so only a
// chunk's first frame may need a warm-up (FrameDrawer.h). For a video,
// whose encoder takes the frames in order, only the `window` frames from the
// first one it has not taken may be drawn: those are the frames in flight,
// each in a slot of its own, so `window` slots never run out, and the frame
// the encoder waits for can always be drawn. Pure bookkeeping, one thread.
#pragma once

#include <cstdint>
#include <vector>

class FrameSchedule {
public:
    // `window` 0: no window (frames that nobody takes in order).
    FrameSchedule(std::int64_t total, int workers, std::int64_t chunk, std::int64_t window);

    // The frame worker w draws next: the next of its chunk, or the first of
    // the next chunk when its own is done; -1 when nothing is left.
    std::int64_t wanted(int worker) const;
    // Whether wanted(worker) follows the frame the worker drew last.
    bool continues(int worker) const;
    // Whether wanted(worker) is a frame and lies in the window.
    bool mayDraw(int worker) const;
    // Hands worker `worker` the frame wanted(worker), which mayDraw.
    std::int64_t take(int worker);
    // The encoder has taken the next frame in order: the window moves on.
    void consumed() { ++consumed_; }

    // The one worker that should draw now among `idle`: the one whose frame
    // comes first (the encoder waits for the earliest), a worker that goes
    // on where it stopped before one that would start afresh; -1 when none
    // may draw.
    int pick(const std::vector<int>& idle) const;

private:
    struct Run {
        std::int64_t next = 0, end = 0;  // [next, end): its chunk's frames still to draw
        std::int64_t last = -2;          // the frame drawn last
    };
    std::int64_t total_, chunk_, window_;
    std::int64_t frontier_ = 0;  // the first frame of no chunk yet
    std::int64_t consumed_ = 0;
    std::vector<Run> runs_;
};

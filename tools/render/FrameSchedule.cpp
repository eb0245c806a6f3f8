/*
 * Hands out frames in runs of chunk_: wanted() only looks ahead, take() alone advances a worker's
 * run and the shared frontier_, and pick() ranks the idle workers by the frame wanted() gives for
 * each.
 */
#include "tools/render/FrameSchedule.h"

#include <algorithm>

FrameSchedule::FrameSchedule(std::int64_t total, int workers, std::int64_t chunk, std::int64_t window)
    : total_(total), chunk_(std::max<std::int64_t>(chunk, 1)), window_(window),
      runs_(static_cast<std::size_t>(std::max(workers, 1))) {}

std::int64_t FrameSchedule::wanted(int worker) const {
    const Run& run = runs_[static_cast<std::size_t>(worker)];
    if (run.next < run.end) return run.next;
    return frontier_ < total_ ? frontier_ : -1;
}

bool FrameSchedule::continues(int worker) const {
    return wanted(worker) == runs_[static_cast<std::size_t>(worker)].last + 1;
}

bool FrameSchedule::mayDraw(int worker) const {
    const std::int64_t frame = wanted(worker);
    // With window_ 4 and consumed_ 10, frames 10 to 13 may be drawn and 14 has to wait.
    return frame >= 0 && (window_ == 0 || frame < consumed_ + window_);
}

std::int64_t FrameSchedule::take(int worker) {
    Run& run = runs_[static_cast<std::size_t>(worker)];
    // A run is claimed when its first frame is taken; with total 10 and chunk 4 the runs are
    // [0,4), [4,8) and [8,10).
    if (run.next == run.end) {
        run.next = frontier_;
        run.end = std::min(total_, frontier_ + chunk_);
        frontier_ = run.end;
    }
    run.last = run.next++;
    return run.last;
}

int FrameSchedule::pick(const std::vector<int>& idle) const {
    int best = -1;
    for (const int worker : idle) {
        if (!mayDraw(worker)) continue;
        if (best < 0 || wanted(worker) < wanted(best) ||
            (wanted(worker) == wanted(best) && continues(worker) && !continues(best)))
            best = worker;
    }
    return best;
}

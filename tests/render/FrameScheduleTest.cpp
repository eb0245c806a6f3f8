// How an export's frames are dealt out to its workers: every frame once, in
// contiguous chunks drawn in order, never more in flight than the window,
// and always a worker for the frame the encoder waits for, whatever order
// the workers finish in.
#include "tools/render/FrameSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <vector>

namespace {

struct Dealt {
    std::vector<int> drawnBy;          // per frame: the worker
    std::int64_t chunkStarts = 0;      // frames drawn that did not follow the worker's last one
    std::int64_t mostInFlight = 0;
};

// Plays an export through: workers finish their frames in a random order,
// the encoder takes frames in order as soon as they are drawn (window > 0).
Dealt deal(std::int64_t total, int workers, std::int64_t chunk, std::int64_t window, unsigned seed) {
    FrameSchedule schedule(total, workers, chunk, window);
    std::mt19937 random(seed);
    Dealt dealt;
    dealt.drawnBy.assign(static_cast<std::size_t>(total), -1);
    std::vector<std::int64_t> drawing(static_cast<std::size_t>(workers), -1), last(static_cast<std::size_t>(workers), -2);
    std::set<std::int64_t> drawn;
    std::int64_t taken = 0, finished = 0;
    for (int step = 0; finished < total; ++step) {
        EXPECT_LT(step, 100000) << "no progress";
        if (step >= 100000) break;
        std::vector<int> idle;
        for (int w = 0; w < workers; ++w)
            if (drawing[static_cast<std::size_t>(w)] < 0) idle.push_back(w);
        for (int w; (w = schedule.pick(idle)) >= 0;) {
            const std::int64_t frame = schedule.take(w);
            EXPECT_EQ(dealt.drawnBy[static_cast<std::size_t>(frame)], -1) << "frame " << frame << " dealt twice";
            dealt.drawnBy[static_cast<std::size_t>(frame)] = w;
            if (frame != last[static_cast<std::size_t>(w)] + 1) ++dealt.chunkStarts;
            last[static_cast<std::size_t>(w)] = frame;
            drawing[static_cast<std::size_t>(w)] = frame;
            idle.erase(std::find(idle.begin(), idle.end(), w));
        }
        std::vector<int> busy;
        for (int w = 0; w < workers; ++w)
            if (drawing[static_cast<std::size_t>(w)] >= 0) busy.push_back(w);
        if (!busy.empty()) {
            const int w = busy[random() % busy.size()];
            drawn.insert(drawing[static_cast<std::size_t>(w)]);
            drawing[static_cast<std::size_t>(w)] = -1;
            if (window == 0) ++finished;
        }
        const std::int64_t inFlight = static_cast<std::int64_t>(drawn.size()) +
                                      std::count_if(drawing.begin(), drawing.end(), [](std::int64_t f) { return f >= 0; });
        dealt.mostInFlight = std::max(dealt.mostInFlight, inFlight);
        while (window > 0 && drawn.count(taken) != 0) {
            drawn.erase(taken++);
            schedule.consumed();
            ++finished;
        }
        if (window == 0) drawn.clear();
        if (busy.empty() && window > 0 && drawn.count(taken) == 0 && finished < total) {
            ADD_FAILURE() << "stuck: the encoder waits for frame " << taken << " and nobody draws it";
            break;
        }
    }
    return dealt;
}

TEST(FrameSchedule, EveryFrameOnceInChunksWithinTheWindow) {
    const struct {
        std::int64_t total;
        int workers;
        std::int64_t chunk, window;
    } cases[] = {
        {1, 1, 8, 8},    {100, 1, 8, 8},  {100, 3, 8, 24},  {97, 4, 8, 32},  {3660, 15, 8, 120},
        {50, 8, 8, 64},  {100, 2, 30, 0}, {1000, 7, 16, 0}, {20, 4, 3, 4},   {500, 5, 1, 5},
    };
    for (const auto& c : cases) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::to_string(c.total) + " frames, " + std::to_string(c.workers) + " workers, chunk " +
                         std::to_string(c.chunk) + ", window " + std::to_string(c.window) + ", seed " +
                         std::to_string(seed));
            const Dealt dealt = deal(c.total, c.workers, c.chunk, c.window, seed);
            for (std::int64_t f = 0; f < c.total; ++f)
                ASSERT_GE(dealt.drawnBy[static_cast<std::size_t>(f)], 0) << "frame " << f << " never dealt";
            if (c.window > 0) {
                EXPECT_LE(dealt.mostInFlight, c.window);
            }
            // A worker starts afresh only at a chunk's first frame.
            EXPECT_LE(dealt.chunkStarts, (c.total + c.chunk - 1) / c.chunk);
        }
    }
}

TEST(FrameSchedule, OneWorkerDrawsTheFramesInOrderWithoutAFreshStart) {
    const Dealt dealt = deal(200, 1, 8, 8, 1);
    EXPECT_EQ(dealt.chunkStarts, 1);  // the first frame alone
}

}  // namespace

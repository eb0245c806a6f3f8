// The progress line's figures: the sizes written so far and where that
// heads, the time left, and the frames counted in words.
#include "tools/render/Progress.h"

#include <gtest/gtest.h>

namespace {

TEST(Progress, SizesForPeople) {
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 kB"},           {499, "0 kB"},         {500, "1 kB"},           {999499, "999 kB"},
        {1000000, "1.0 MB"},   {45300000, "45.3 MB"}, {999949999, "999.9 MB"}, {1000000000, "1.00 GB"},
        {1214000000, "1.21 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeText(c.bytes), c.text) << c.bytes;
}

TEST(Progress, TheFinalSizeFollowsFromTheFramesWritten) {
    const struct {
        std::int64_t bytes, bytesFrames, total;
        const char* text;
    } cases[] = {
        {-1, 0, 100, ""},                                           // nothing is written
        {0, 0, 100, ", 0 kB written"},                              // nothing yet
        {64000, 0, 100, ", 64 kB written"},                         // the header only: no frames to go by
        {1000000, 10, 100, ", 1.0 MB written, about 10.0 MB in all"},
        {2500000, 300, 3660, ", 2.5 MB written, about 30.5 MB in all"},
        {5000000, 100, 100, ", 5.0 MB written, about 5.0 MB in all"},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeSoFar(c.bytes, c.bytesFrames, c.total), c.text) << c.bytes;
}

// What remains, at the speed so far: not the whole, not the part done.
TEST(Progress, TheTimeLeftIsWhatRemainsAtTheSpeedSoFar) {
    const struct {
        std::int64_t done, total;
        double elapsed;
        long left;
    } cases[] = {
        {0, 100, 0.0, 0},      // nothing to go by yet
        {0, 100, 5.0, 0},      // still nothing done
        {10, 100, 1.0, 9},     // 10 a second, 90 to go
        {50, 100, 10.0, 10},   // half done: as long again
        {90, 100, 9.0, 1},
        {99, 100, 99.0, 1},    // one frame a second, one left
        {100, 100, 20.0, 0},   // done
        {1, 3660, 0.5, 1830},  // 3659 frames at 2 a second, rounded
        {3, 7, 2.0, 3},        // 4 frames at 1.5 a second: 2.67 s, rounded up
    };
    for (const auto& c : cases)
        EXPECT_EQ(secondsLeft(c.done, c.total, c.elapsed), c.left) << c.done << " of " << c.total;
}

TEST(Progress, FramesAreCountedInWords) {
    EXPECT_EQ(framesText(0), "0 frames");
    EXPECT_EQ(framesText(1), "1 frame");
    EXPECT_EQ(framesText(2), "2 frames");
    EXPECT_EQ(framesText(3660), "3660 frames");
}

}  // namespace

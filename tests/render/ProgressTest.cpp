// The sizes on the progress line: written so far, and where that heads.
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

}  // namespace

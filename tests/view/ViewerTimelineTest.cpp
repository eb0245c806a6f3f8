// The viewer's arithmetic over music time: seeks held within the show,
// steps along the 1/60 s grid, the cuts, the scene names.
#include "tools/view/ViewerTimeline.h"

#include <gtest/gtest.h>

namespace {

using namespace viewer;

TEST(ViewerTimeline, SeeksHoldAtTheStartAndAtTheLastFrame) {
    const struct {
        std::uint32_t t;
        std::int64_t delta;
        std::uint32_t expected;
    } cases[] = {
        {5000, -1000, 4000},    {500, -1000, 0},          {0, -10000, 0},          {60000, 10000, 70000},
        {121500, 1000, 121999}, {121999, 1, kLastFrame},  {200000, 0, kLastFrame}, {0, 0, 0},
        {7000, -7000, 0},       {115000, 10000, 121999},
    };
    for (const auto& c : cases) EXPECT_EQ(seek(c.t, c.delta), c.expected) << c.t << " " << c.delta;
}

TEST(ViewerTimeline, StepsLandOnTheFramesOfASixtyFpsExport) {
    const struct {
        std::uint32_t t;
        bool forward;
        std::uint32_t expected;
    } cases[] = {
        {0, true, 16},           {16, true, 33},   {20, true, 33},       {33, true, 50},
        {16, false, 0},          {20, false, 16},  {33, false, 16},      {0, false, 0},
        {1000, true, 1016},      {1000, false, 983}, {121990, true, 121999}, {121999, true, 121999},
    };
    for (const auto& c : cases) EXPECT_EQ(step(c.t, c.forward), c.expected) << c.t << (c.forward ? " +" : " -");
    // Every step forward then back returns to a grid frame, and frame n is floor(n * 1000 / 60).
    for (std::uint32_t t = 0, n = 0; n < 200; ++n, t = step(t, true)) {
        ASSERT_EQ(t, n * 1000 / 60);
        if (n > 0) {
            ASSERT_EQ(step(step(t, true), false), t);
        }
    }
}

TEST(ViewerTimeline, CutsAreTheScenesFirstMilliseconds) {
    const struct {
        std::uint32_t t;
        std::uint32_t next, previous;
        const char* scene;
    } cases[] = {
        {0, 7000, 0, "title"},          {6999, 7000, 0, "title"},         {7000, 30000, 0, "orbit"},
        {7400, 30000, 0, "orbit"},      {7600, 30000, 7000, "orbit"},     {35000, 50000, 30000, "night"},
        {50000, 63000, 30000, "tunnel"}, {63000, 87000, 50000, "candy"},  {100000, 115000, 87000, "greetings"},
        {115000, kLastFrame, 87000, "logo"}, {121999, kLastFrame, 115000, "logo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextCut(c.t), c.next) << c.t;
        EXPECT_EQ(previousCut(c.t), c.previous) << c.t;
        EXPECT_STREQ(sceneName(c.t), c.scene) << c.t;
    }
}

}  // namespace

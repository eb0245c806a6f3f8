// What a worker that starts inside an export draws first: the frames that
// leave the GL state, the scenes whose colour carries over, and where the
// flashes draw.
#include "tools/render/WarmUp.h"

#include "app/Schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

ExportPlan planOf(std::uint32_t from, std::uint32_t to, int fps) {
    ExportPlan plan;
    plan.from = from;
    plan.to = to;
    plan.fps = fps;
    return plan;
}

TEST(WarmUp, OnlyTheNightAndTheTunnelKeepTheColour) {
    const struct {
        std::uint32_t t;
        bool clears;
    } cases[] = {{0, true},      {6999, true},   {7000, true},   {29999, true},   {30000, false}, {49999, false},
                 {50000, false}, {62999, false}, {63000, true},  {86999, true},   {87000, true},  {114999, true},
                 {115000, true}, {121999, true}};
    for (const auto& c : cases) EXPECT_EQ(clearsColour(c.t), c.clears) << c.t << " ms";
}

TEST(WarmUp, FlashesDrawOverTheirWindowsEndsIncluded) {
    const struct {
        std::uint32_t t;
        bool draws;
    } cases[] = {{0, true},       {100, true},     {101, false},    {5999, false},   {6000, true},
                 {8000, true},    {8001, false},   {39749, false},  {39750, true},   {40250, true},
                 {40251, false},  {96083, true},   {105916, true},  {105917, false}, {119999, false},
                 {120000, true},  {121999, true},  {20000, false}};
    for (const auto& c : cases) EXPECT_EQ(flashDrawsAt(c.t), c.draws) << c.t << " ms";
}

const ExportPlan kPlans[] = {planOf(0, 122000, 30), planOf(0, 122000, 60), planOf(44000, 66000, 7),
                             planOf(29990, 30100, 240), planOf(1000, 1001, 1), planOf(62950, 87050, 25)};

TEST(WarmUp, FirstFrameFromIsTheFirstFrameAtOrAfterATime) {
    for (const ExportPlan& plan : kPlans) {
        const std::int64_t frames = frameCount(plan);
        for (std::uint32_t ms = plan.from > 50 ? plan.from - 50 : 0; ms <= plan.to + 50; ms += 7) {
            std::int64_t k = 0;
            while (k < frames && frameTime(plan, k) < ms) ++k;
            ASSERT_EQ(firstFrameFrom(plan, ms), k) << plan.from << ".." << plan.to << " at " << plan.fps << ", " << ms;
        }
    }
}

// The frames that leave a frame's state, by their definition: before n, the
// last frame of each scene and the last one with a flash.
std::vector<std::int64_t> stateFramesByHand(const ExportPlan& plan, std::int64_t n) {
    std::vector<std::int64_t> frames;
    std::int64_t lastFlash = -1;
    for (std::int64_t k = 0; k < n; ++k) {
        const std::uint32_t t = frameTime(plan, k);
        const bool lastOfScene = k + 1 == n || sceneIndexAt(frameTime(plan, k + 1)) != sceneIndexAt(t);
        if (lastOfScene) frames.push_back(k);
        if (flashDrawsAt(t)) lastFlash = k;
    }
    if (lastFlash >= 0 && std::find(frames.begin(), frames.end(), lastFlash) == frames.end()) frames.push_back(lastFlash);
    std::sort(frames.begin(), frames.end());
    return frames;
}

TEST(WarmUp, StateFramesAreTheLastOfEachSceneAndOfTheFlashes) {
    for (const ExportPlan& plan : kPlans) {
        const std::int64_t frames = frameCount(plan);
        for (std::int64_t n = 0; n <= frames; n += std::max<std::int64_t>(1, frames / 97))
            ASSERT_EQ(stateFrames(plan, n), stateFramesByHand(plan, n)) << plan.from << " at " << plan.fps << ", " << n;
    }
    // The first candy frame of the whole show at 30 a second: the last title,
    // orbit, night and tunnel frames (the tunnel's last is in the flash).
    EXPECT_EQ(stateFrames(planOf(0, 122000, 30), 1890), (std::vector<std::int64_t>{209, 899, 1499, 1889}));
    EXPECT_TRUE(stateFrames(planOf(0, 122000, 30), 0).empty());
}

TEST(WarmUp, LastClearingFrameSkipsTheScenesThatKeepTheColour) {
    const ExportPlan show = planOf(0, 122000, 30);
    const struct {
        ExportPlan plan;
        std::int64_t n, expected;
    } cases[] = {
        {show, 900, 899},            // the night's first: the orbit's last before it
        {show, 1700, 899},           // inside the tunnel, past the whole night
        {show, 1900, 1899},          // inside the candy
        {show, 0, -1},
        {planOf(40000, 60000, 30), 400, -1},  // the plan starts inside the night
        {planOf(20000, 60000, 30), 1000, 299},
    };
    for (const auto& c : cases) EXPECT_EQ(lastClearingFrame(c.plan, c.n), c.expected) << c.plan.from << ", " << c.n;
}

}  // namespace

// The schedule and the flash level: which scene draws at t, and how bright
// each flash is, as pure functions of music time.
#include "app/Flash.h"
#include "app/Schedule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Stands in for a real scene and counts its draws, so a test can tell which scene drew and how
// often. Counters keep adding up until a test clears them.
struct CountingScene : Scene {
    void init() override {}
    void render() override { ++renders; }
    int renders = 0;
};

class ScheduleTest : public ::testing::Test {
protected:
    // The slots are globals shared with the schedule, while the scenes belong to the fixture.
    // TearDown must therefore null every slot, or the schedule would keep pointers to destroyed
    // objects.
    void SetUp() override {
        for (int i = 0; i < 7; ++i) *slots[i] = &scenes[i];
    }
    void TearDown() override {
        for (Scene** slot : slots) *slot = nullptr;
    }
    CountingScene scenes[7];
    // Addresses of the global slots in the order of their time windows, so that slots[i] receives
    // scenes[i].
    Scene** const slots[7] = {&titleScene, &orbitScene,     &nightScene, &tunnelScene,
                              &candyScene, &greetingsScene, &logoScene};
};

TEST_F(ScheduleTest, EachTimeHasExactlyTheSceneOfItsWindow) {
    // Most pairs straddle a cut: 6999 is still the title, 7000 already the orbit. The last window
    // has no end, so even the largest 32-bit time gives the logo.
    const struct {
        std::uint32_t t;
        Scene** expected;
    } cases[] = {
        {0, &titleScene},     {6999, &titleScene},  {7000, &orbitScene},       {29999, &orbitScene},
        {30000, &nightScene}, {49999, &nightScene}, {50000, &tunnelScene},     {62999, &tunnelScene},
        {63000, &candyScene}, {86999, &candyScene}, {87000, &greetingsScene},  {114999, &greetingsScene},
        {115000, &logoScene}, {122000, &logoScene}, {0xFFFFFFFFu, &logoScene},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sceneAt(c.t), *c.expected) << "t = " << c.t;
        // Cleared for each case, as the sums below must count the draws of this call alone.
        for (CountingScene& s : scenes) s.renders = 0;
        renderSchedule(c.t);
        int total = 0;
        for (CountingScene& s : scenes) total += s.renders;
        // The total catches a second scene drawn along with the right one; the next check catches
        // a single draw by the wrong one.
        EXPECT_EQ(total, 1) << "t = " << c.t;
        EXPECT_EQ(static_cast<CountingScene*>(*c.expected)->renders, 1) << "t = " << c.t;
    }
}

TEST_F(ScheduleTest, AnEffectNotBuiltDrawsNothing) {
    // No need to put the scene back: SetUp refills every slot for the next test.
    tunnelScene = nullptr;
    EXPECT_EQ(sceneAt(50000), nullptr);
    renderSchedule(50000);
    for (const CountingScene& s : scenes) EXPECT_EQ(s.renders, 0);
}

TEST_F(ScheduleTest, FlashWindowsDoNotOverlapAndPeakOnTheCuts) {
    // Starts at 1 because each window is compared with the one before it; window 0 is pinned by
    // its exact bounds after the loop.
    for (int i = 1; i < kFlashCount; ++i) {
        EXPECT_LT(kFlashWindows[i - 1].last, kFlashWindows[i].first) << i;
        const std::uint32_t middle = (kFlashWindows[i].first + kFlashWindows[i].last) / 2;
        EXPECT_FLOAT_EQ(flashLevel(kFlashWindows[i].first, kFlashWindows[i].last, middle), 1.0f) << i;
        // A cut means the scene changes exactly at the middle: for 6000..8000 that is 7000, with
        // the title at 6999 and the orbit at 7000. The last window is exempt from this check.
        if (i < kFlashCount - 1) {
            EXPECT_NE(sceneAt(middle - 1), sceneAt(middle)) << "flash " << i << " is not on a cut";
        }
    }
    EXPECT_EQ(kFlashWindows[0].first, 0u);
    EXPECT_EQ(kFlashWindows[0].last, 100u);
    EXPECT_EQ((kFlashWindows[7].first + kFlashWindows[7].last) / 2, 122000u);
}

TEST(FlashLevel, FollowsAHalfSineOverItsWindow) {
    // sin(3.14159f) itself: the constant is not pi, so the level at `last` is not 0.
    const float atLast = static_cast<float>(std::sin(static_cast<long double>(3.14159f)));
    // Both ends belong to the window and one millisecond outside gives 0. A quarter of the way in,
    // 6500 in 6000..8000, the level is about sin(pi/4), or 0.707.
    const struct {
        std::uint32_t first, last, t;
        float level;
    } cases[] = {
        {6000, 8000, 5999, 0.0f},
        {6000, 8000, 6000, 0.0f},
        {6000, 8000, 7000, 1.0f},
        {6000, 8000, 8000, atLast},
        {6000, 8000, 8001, 0.0f},
        {0, 100, 50, 1.0f},
        {0, 100, 0, 0.0f},
        {29750, 30250, 30000, 1.0f},
        {120000, 124000, 122000, 1.0f},
        {6000, 8000, 6500, static_cast<float>(std::sin(500.0L * 3.14159f / 2000))},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(flashLevel(c.first, c.last, c.t), c.level) << c.first << ".." << c.last << " at " << c.t;
    // Pins the expected value itself, which is about the gap between the constant and pi.
    EXPECT_NEAR(atLast, 2.5351816e-6f, 1e-12f);
}

}  // namespace

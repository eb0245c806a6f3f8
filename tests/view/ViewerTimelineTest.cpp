// The viewer's arithmetic over music time: seeks held within the show,
// steps along the 1/60 s grid, the cuts and where the cut keys land, the
// scene names, the timeline's columns, the speeds, and the song clock that
// loops the sound and the picture together.
#include "tools/view/ViewerTimeline.h"

#include "app/Flash.h"
#include "platform/sound/SongClock.h"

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

TEST(ViewerTimeline, CutKeysLandOnTheFirstFrameAfterTheFlashPeakWhereTheSceneShows) {
    for (int i = 1; i < kSceneCount; ++i) {
        const std::uint32_t cut = kSceneWindows[i].first;
        const std::uint32_t land = landing(cut);
        const TimeWindow* flashWindow = nullptr;
        for (const TimeWindow& w : kFlashWindows)
            if (cut >= w.first && cut <= w.last) flashWindow = &w;
        ASSERT_NE(flashWindow, nullptr) << cut;
        EXPECT_GT(land, cut) << "after the peak, which is at the cut";
        EXPECT_STREQ(sceneName(land), kSceneWindows[i].name);
        EXPECT_EQ(step(step(land, false), true), land) << "on the 1/60 s grid";
        EXPECT_LE(flashLevel(flashWindow->first, flashWindow->last, land), 0.5f) << cut;
        EXPECT_GT(flashLevel(flashWindow->first, flashWindow->last, step(land, false)), 0.5f) << "the first such frame";
    }
    const struct {
        std::uint32_t cut, land;
    } known[] = {{7000, 7683}, {30000, 30183}, {63000, 63683}, {87000, 88350}, {115000, 115683}};
    for (const auto& k : known) EXPECT_EQ(landing(k.cut), k.land) << k.cut;
}

TEST(ViewerTimeline, CutsAreTheScenesFirstMillisecondsAndTheKeysGoToTheirLandings) {
    const struct {
        std::uint32_t t;
        std::uint32_t next, previous;
        const char* scene;
    } cases[] = {
        {0, 7683, 0, "title"},           {6999, 7683, 0, "title"},         {7000, 7683, 0, "orbit"},
        {7683, 30183, 0, "orbit"},       {8300, 30183, 7683, "orbit"},     {35000, landing(50000), 30183, "night"},
        {50000, landing(50000), 30183, "tunnel"}, {63000, 63683, landing(50000), "candy"},
        {100000, 115683, 88350, "greetings"},     {115000, 115683, 88350, "logo"},
        {121999, kLastFrame, 115683, "logo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextCut(c.t), c.next) << c.t;
        EXPECT_EQ(previousCut(c.t), c.previous) << c.t;
        EXPECT_STREQ(sceneName(c.t), c.scene) << c.t;
    }
}

TEST(ViewerTimeline, TheCutItselfTheScenesStartsAndTheFlashPeaks) {
    const struct {
        std::uint32_t t;
        std::uint32_t nextCut, previousCut;  // the cut itself
        std::uint32_t nextPeak, previousPeak;
    } cases[] = {
        {0, 7000, 0, 50, 0},               {50, 7000, 0, 7000, 0},           {6999, 7000, 0, 7000, 50},
        {7000, 30000, 0, 30000, 50},       {7001, 30000, 7000, 30000, 7000}, {35000, 50000, 30000, 40000, 30000},
        {40000, 50000, 30000, 50000, 30000}, {62999, 63000, 50000, 63000, 50000}, {63000, 87000, 50000, 87000, 50000},
        {90000, 115000, 87000, 96333, 87000}, {96333, 115000, 87000, 105666, 87000},
        {110000, 115000, 87000, 115000, 105666}, {115000, kLastFrame, 87000, kLastFrame, 105666},
        {121999, kLastFrame, 115000, kLastFrame, 115000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextCutStart(c.t), c.nextCut) << c.t;
        EXPECT_EQ(previousCutStart(c.t), c.previousCut) << c.t;
        EXPECT_EQ(nextFlashPeak(c.t), c.nextPeak) << c.t;
        EXPECT_EQ(previousFlashPeak(c.t), c.previousPeak) << c.t;
    }
    for (int n = 1; n <= kSceneCount; ++n) EXPECT_EQ(sceneStart(n), kSceneWindows[n - 1].first);
    EXPECT_EQ(sceneStart(5), 63000u);
    // A peak is the brightest ms of its flash.
    for (int i = 0; i < kShownFlashCount; ++i) {
        const TimeWindow& w = shownFlashes()[i];
        const std::uint32_t peak = flashPeak(w);
        for (std::uint32_t t = w.first; t <= w.last; ++t)
            ASSERT_LE(flashLevel(w.first, w.last, t), flashLevel(w.first, w.last, peak)) << w.first << " at " << t;
    }
}

TEST(ViewerTimeline, TheFlashLevelShownIsTheLevelOfTheFlashDrawn) {
    const struct {
        std::uint32_t t;
        float level;  // negative: no flash drawn
    } cases[] = {
        {0, 0.0f},   {50, 1.0f},      {101, -1.0f},   {7000, 1.0f},     {8001, -1.0f},
        {30000, 1.0f}, {40000, 1.0f}, {39749, -1.0f}, {96333, 1.0f},    {105666, 1.0f},
        {75000, -1.0f}, {121999, flashLevel(120000, 124000, 121999)},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(flashShownAt(c.t), c.level) << c.t;
    EXPECT_NEAR(flashShownAt(6500), flashLevel(6000, 8000, 6500), 1e-6);
}

TEST(ViewerTimeline, TheClockReadsMinutesSecondsAndMilliseconds) {
    const struct {
        std::uint32_t t;
        const char* text;
    } cases[] = {{0, "00:00.000"}, {7, "00:00.007"}, {61005, "01:01.005"}, {121999, "02:01.999"}, {59999, "00:59.999"}};
    for (const auto& c : cases) EXPECT_EQ(clockText(c.t), c.text);
}

TEST(ViewerTimeline, TimelineColumnsAndTimesAtSeveralWidths) {
    const struct {
        int x, width;
        std::uint32_t t;
    } cases[] = {
        {0, 640, 0},        {320, 640, 61000},   {639, 640, 121809},  {640, 640, kLastFrame}, {-5, 640, 0},
        {1, 1220, 100},     {610, 1220, 61000},  {1219, 1220, 121900}, {100, 200, 61000},     {199, 200, 121390},
        {1, 64, 1906},      {63, 64, 120093},    {5000, 8192, 74462},  {0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(timeAtColumn(c.x, c.width), c.t) << c.x << " of " << c.width;
    // The column that shows a time holds it: its own time is at most t, the next one's more.
    for (const int width : {64, 200, 640, 1220, 2000, 8192})
        for (std::uint32_t t = 0; t < kLastFrame; t += 997) {
            const int x = columnAt(t, width);
            ASSERT_GE(x, 0);
            ASSERT_LT(x, width);
            EXPECT_LE(timeAtColumn(x, width), t) << t << " at width " << width;
            if (width < static_cast<int>(kShowEnd) && x + 1 < width) {
                EXPECT_GT(timeAtColumn(x + 1, width), t);
            }
        }
}

TEST(ViewerTimeline, SpeedsStepThroughAQuarterToTwiceAndHoldAtTheEnds) {
    const struct {
        int quarters;
        bool faster;
        int expected;
    } cases[] = {{4, true, 8}, {8, true, 8}, {4, false, 2}, {2, false, 1}, {1, false, 1}, {1, true, 2}, {2, true, 4}};
    for (const auto& c : cases) EXPECT_EQ(nextSpeed(c.quarters, c.faster), c.expected) << c.quarters;
    EXPECT_EQ(speedText(1), "0.25x");
    EXPECT_EQ(speedText(2), "0.5x");
    EXPECT_EQ(speedText(4), "1x");
    EXPECT_EQ(speedText(8), "2x");
}

// A block-by-block render as the audio thread does it: frames up to the
// wrap, the wrap, the rest. Returns the song position after `frames`.
std::uint64_t renderBlocks(sound::SongClock& clock, std::uint64_t& frame, std::uint64_t frames, int block) {
    std::uint64_t done = 0;
    while (done < frames) {
        const std::uint64_t want = std::min<std::uint64_t>(block, frames - done);
        std::uint64_t inBlock = 0;
        while (inBlock < want) {
            if (clock.framesBeforeWrap(frame, 1) == 0) clock.wrapAt(frame);
            const std::uint64_t run = clock.framesBeforeWrap(frame, want - inBlock);
            frame += run;
            inBlock += run;
        }
        if (clock.framesBeforeWrap(frame, 1) == 0) clock.wrapAt(frame);
        done += want;
    }
    return clock.songAt(frame);
}

TEST(SongClock, TheLoopWrapsToTheSampleAtEverySpeed) {
    // 44100 Hz: the loop from 10 s to 10.5 s is 22050 song frames, 88200 quarters.
    const int rate = 44100;
    const std::uint64_t in = sound::SongClock::quartersAt(10000, rate), out = sound::SongClock::quartersAt(10500, rate);
    const struct {
        std::uint32_t startMs;
        int quarters;        // speed
        std::uint64_t frames;  // output frames rendered
        std::uint64_t expectedQuarters;
    } cases[] = {
        {10000, 4, 22049, in + 22049 * 4},          // just before the out point
        {10000, 4, 22050, in},                      // exactly there: back at the in point
        {10000, 4, 22050 + 100, in + 400},          // and on from it
        {10000, 4, 3 * 22050 + 7, in + 28},         // three times round
        {10000, 1, 88200, in},                      // a quarter speed: four times the frames
        {10000, 2, 44100 + 10, in + 20},            // half speed
        {10000, 8, 11025, in},                      // twice the speed
        {10000, 8, 11025 + 3, in + 24},
        {10400, 4, 4410, in},                       // started inside: wraps after the rest
        {12000, 4, 0, in},                          // placed past the out point: at the in point at once
        {9000, 4, 44100, in},                       // from before the loop: plays into it, then loops
    };
    for (const int block : {512, 2048, 4096}) {
        for (const auto& c : cases) {
            sound::SongClock clock;
            clock.start(sound::SongClock::quartersAt(c.startMs, rate), c.quarters, true, in, out);
            std::uint64_t frame = 0;
            std::uint64_t at = renderBlocks(clock, frame, c.frames, block);
            if (c.frames == 0 && clock.framesBeforeWrap(0, 1) == 0) {
                clock.wrapAt(0);
                at = clock.songAt(0);
            }
            EXPECT_EQ(at, c.expectedQuarters) << c.startMs << " ms at " << c.quarters << "/4 for " << c.frames
                                              << " frames in blocks of " << block;
        }
    }
    // Without the loop the song runs on straight, at its speed.
    sound::SongClock straight;
    straight.start(sound::SongClock::quartersAt(10000, rate), 2, false, in, out);
    std::uint64_t frame = 0;
    EXPECT_EQ(renderBlocks(straight, frame, 88200, 2048), in + 88200 * 2);
    EXPECT_EQ(sound::SongClock::msAt(in + 88200 * 2, rate), 11000u);
    // A heard frame before the latest wrap still answers from its own stretch.
    sound::SongClock looped;
    looped.start(in, 4, true, in, out);
    frame = 0;
    renderBlocks(looped, frame, 22050 + 1000, 2048);
    EXPECT_EQ(looped.songAt(22049), out - 4);
    EXPECT_EQ(looped.songAt(22050), in);
}

// The clock follows the rows the sound begins: at twice the speed a row of
// 735 song frames a tick, 7 ticks, is 5145 song frames, 20580 quarters; the
// sound makes a tick of 368 output frames, so the row lasts 2576 frames, not
// 2572.5. The position moves 8 quarters a frame up to the next row's start,
// waits there for the sound, and goes on from each row the sound begins;
// it never goes back, and a sound that comes early moves it on at once.
TEST(SongClock, ThePositionFollowsTheRowsTheSoundBegins) {
    constexpr std::uint64_t kRow = 20580;
    sound::SongClock clock;
    clock.start(0, 8, false, 0, 0, kRow);
    const struct {
        std::uint64_t frame;
        std::uint64_t expected;
    } waiting[] = {
        {0, 0}, {1, 8}, {2572, 20576}, {2573, kRow}, {2575, kRow}, {100000, kRow},
    };
    for (const auto& c : waiting) EXPECT_EQ(clock.songAt(c.frame), c.expected) << "frame " << c.frame;
    // The sound begins the next row at frame 2576: on from there.
    clock.rowAt(2576, kRow, 2 * kRow);
    EXPECT_EQ(clock.songAt(2575), kRow) << "a frame before still answers from the row before";
    EXPECT_EQ(clock.songAt(2576), kRow);
    EXPECT_EQ(clock.songAt(2577), kRow + 8);
    EXPECT_EQ(clock.songAt(2576 + 2573), 2 * kRow);
    // A sound faster than the pace begins its row early: the position
    // moves on to it at once.
    clock.rowAt(2576 + 2000, 2 * kRow, 3 * kRow);
    EXPECT_EQ(clock.songAt(2576 + 1999), kRow + 1999 * 8);
    EXPECT_EQ(clock.songAt(2576 + 2000), 2 * kRow);
    // A row the position already stands past does not move it back; none
    // ahead lets it run on.
    clock.rowAt(2576 + 2100, 2 * kRow, sound::SongClock::kNoRow);
    EXPECT_EQ(clock.songAt(2576 + 2100), 2 * kRow + 800);
    EXPECT_EQ(clock.songAt(2576 + 2100 + 100000), 2 * kRow + 800 + 800000);
    // Placed on a row's first frame while the sound still reports the row
    // before: the position stands there until the sound begins it.
    sound::SongClock onRow;
    onRow.start(kRow, 8, false, 0, 0, kRow);
    EXPECT_EQ(onRow.songAt(5), kRow);
    onRow.rowAt(1, kRow, 2 * kRow);
    EXPECT_EQ(onRow.songAt(5), kRow + 32);
    // The loop's out point inside a row wraps as before: 10290 quarters
    // are 1286.25 frames, so frame 1287 is the in point.
    sound::SongClock looped;
    looped.start(0, 8, true, 0, kRow / 2, kRow);
    std::uint64_t frame = 0;
    renderBlocks(looped, frame, 1286, 512);
    EXPECT_EQ(looped.songAt(frame), 10288u);
    renderBlocks(looped, frame, 1, 512);
    EXPECT_EQ(looped.songAt(frame), 0u);
}

}  // namespace

// The tune follows the viewer: the real sound back end (libopenmpt, SDL's
// dummy output, which plays in real time into nothing) put anywhere in the
// song, to the sample, playing or held, and played at every speed over as
// many rows as the picture moves over, and over a long stretch on the very
// rows the sound plays, a frame at a time, however the sound rounds its ticks.
#include "app/MusicPlayer.h"
#include "platform/SongControl.h"
#include "platform/sound/AudioOut.h"
#include "platform/sound/OpenmptModule.h"
#include "tools/view/SongLayout.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

const bool dummyOutput = setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;

class SongControl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(dummyOutput);
        music = new MusicPlayer((std::string(VROK_RUN_DIR) + "/zavora.xm").c_str(), 1);
        ASSERT_TRUE(music->ok) << "the show's tune is built into " << VROK_RUN_DIR;
    }
    // One block of the output, in ms, and a little for the scheduler.
    static double blockMs() { return sound::deviceBlockFrames() * 1000.0 / sound::deviceRate() + 5.0; }

    static inline MusicPlayer* music = nullptr;
};

void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST_F(SongControl, AHeldSongStandsWhereItWasPutToTheSample) {
    for (const std::uint32_t t : {45000u, 1234u, 100007u}) {
        ASSERT_TRUE(setSongPosition(musicModule, t, false));
        EXPECT_EQ(musicTime(), t);
        EXPECT_NEAR(songRenderPosition(musicModule), t, 1.0) << "the player itself stands at " << t;
        wait(150);
        EXPECT_EQ(musicTime(), t) << "held: the time does not run on";
    }
}

TEST_F(SongControl, AfterASeekTheSoundIsWhereThePictureIsWithinOneBlock) {
    // Forward and back, as a viewer seeks.
    for (const std::uint32_t t : {60000u, 20000u, 90500u}) {
        ASSERT_TRUE(setSongPosition(musicModule, t, true));
        for (int check = 0; check < 4; ++check) {
            wait(120);
            const std::uint32_t picture = musicTime();
            const std::uint32_t sound = songRenderPosition(musicModule);
            EXPECT_GE(picture, t);
            EXPECT_LT(picture, t + 1500u) << "the time counts on from the seek, not from elsewhere";
            // The player runs ahead of what is heard by what the output holds,
            // one block. A wrong seek is off by seconds.
            EXPECT_NEAR(static_cast<double>(sound), static_cast<double>(picture), blockMs())
                << "at " << t << ": picture " << picture << ", sound " << sound;
        }
    }
    ASSERT_TRUE(setSongPosition(musicModule, 0, false));
}

TEST_F(SongControl, AtEverySpeedTheSoundMovesOverTheRowsThePictureMovesOver) {
    SongLayout layout;
    ASSERT_TRUE(layout.load((std::string(VROK_RUN_DIR) + "/zavora.xm").c_str(), kMixRate));
    const SongRows& rows = layout.rows();
    constexpr std::uint32_t kFrom = 20000;
    for (const int quarters : {1, 2, 4, 8}) {
        ASSERT_TRUE(setSongSpeed(musicModule, quarters));
        ASSERT_TRUE(setSongPosition(musicModule, kFrom, true));
        wait(1500);
        // The row the player stands at, read off the audio thread.
        const std::uint32_t pictureBefore = musicTime();
        sound::lockDevice();
        const int order = openmpt_module_get_current_order(musicModule->song);
        const int row = openmpt_module_get_current_row(musicModule->song);
        sound::unlockDevice();
        const std::uint32_t picture = musicTime();
        const int soundRow = rows.find(order, row);
        const int pictureRow = rows.indexAt(pictureBefore + (picture - pictureBefore) / 2);
        const int startRow = rows.indexAt(kFrom);
        ASSERT_GE(soundRow, 0) << quarters;
        // A quarter speed moves some 3 rows in 1.5 s, twice the speed 24: a
        // tune played at another speed than the picture is off by many.
        EXPECT_GE(pictureRow - startRow, quarters * 2) << "at " << quarters << "/4 the picture moved too little";
        EXPECT_NEAR(soundRow, pictureRow, 1) << "at " << quarters << "/4 the sound moved " << soundRow - startRow
                                             << " rows, the picture " << pictureRow - startRow;
    }
    ASSERT_TRUE(setSongSpeed(musicModule, 4));
    ASSERT_TRUE(setSongPosition(musicModule, 0, false));
}

// Where the sound begins each row over a stretch from `from` to `untilMs`
// of the song at one speed: placed as the viewer places it, then rendered
// here, the audio thread stopped, a frame at a time, so that each row's
// first frame is seen. The output frame, counted from the placement, and
// the row's index in `rows`.
struct RowBegun {
    std::uint64_t frame;
    int index;
};

std::vector<RowBegun> rowsTheSoundBegins(const SongRows& rows, int quarters, std::uint32_t from,
                                         std::uint32_t untilMs) {
    std::vector<RowBegun> begun;
    if (!setSongSpeed(musicModule, quarters) || !setSongPosition(musicModule, from, true)) return begun;
    sound::stopSource(musicModule);
    const std::uint64_t placed = musicModule->renderedFrames;
    std::int16_t frame[2];
    int order = openmpt_module_get_current_order(musicModule->song);
    int row = openmpt_module_get_current_row(musicModule->song);
    while (begun.empty() || rows[static_cast<std::size_t>(begun.back().index)].startMs < untilMs) {
        const std::uint64_t at = musicModule->renderedFrames - placed;
        if (renderControlledSong(musicModule, frame, 1) != 1) break;
        const int nowOrder = openmpt_module_get_current_order(musicModule->song);
        const int nowRow = openmpt_module_get_current_row(musicModule->song);
        if (nowOrder == order && nowRow == row) continue;
        order = nowOrder, row = nowRow;
        begun.push_back({at, rows.find(order, row)});
        if (begun.back().index < 0) break;  // a row off the tune's layout: the test says so
    }
    return begun;
}

TEST_F(SongControl, OverALongStretchAtEverySpeedThePictureStaysOnTheRowsTheSoundPlays) {
    SongLayout layout;
    ASSERT_TRUE(layout.load((std::string(VROK_RUN_DIR) + "/zavora.xm").c_str(), kMixRate));
    const SongRows& rows = layout.rows();
    // From the pattern before the greetings to the end of the ending's
    // first: the greetings' ticks are 735 frames at the song's own tempo,
    // an odd number, which 2x cannot halve; the rest are even.
    int greetings = -1;
    for (std::size_t i = 0; i < rows.size() && greetings < 0; ++i)
        if (rows[i].row == 79) greetings = rows[i].order;
    ASSERT_GT(greetings, 0) << "the tune has its 80-row patterns";
    const int first = rows.find(greetings - 1, 0), last = rows.find(greetings + 4, 0);
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0);
    const std::uint32_t from = rows.landing(static_cast<std::size_t>(first)) + 40;
    const auto untilMs = static_cast<std::uint32_t>(rows[static_cast<std::size_t>(last)].startMs);
    const int rate = sound::deviceRate();
    for (const int quarters : {1, 2, 4, 8}) {
        // Where the sound begins its rows, a frame at a time.
        const std::vector<RowBegun> begun = rowsTheSoundBegins(rows, quarters, from, untilMs);
        ASSERT_GE(begun.size(), 5u * 64u) << quarters;
        // The same placement rendered in the device's blocks, the picture
        // read after each at every row the sound began in it and at every
        // 64th frame: never back, and at each row's first frame that row's
        // start, to a tenth of a millisecond, all the way.
        ASSERT_TRUE(setSongPosition(musicModule, from, true));
        sound::stopSource(musicModule);
        const std::uint64_t placed = musicModule->renderedFrames;
        const std::uint64_t block = sound::deviceBlockFrames();
        std::vector<std::int16_t> out(2 * block);
        std::size_t next = 0;
        std::uint64_t checked = 0, lastSong = musicModule->clock.songAt(placed);
        double worst = 0, worstAt = 0, firstOff = 0, lastOff = 0;
        std::string byPattern;
        while (next < begun.size()) {
            ASSERT_EQ(renderControlledSong(musicModule, out.data(), block), block);
            const std::uint64_t rendered = musicModule->renderedFrames - placed;
            for (; checked < rendered; checked += 64) {
                const std::uint64_t song = musicModule->clock.songAt(placed + checked);
                ASSERT_GE(song, lastSong) << "at " << quarters << "/4 the picture went back at frame " << checked;
                lastSong = song;
            }
            for (; next < begun.size() && begun[next].frame < rendered; ++next) {
                ASSERT_GE(begun[next].index, 0) << "at " << quarters << "/4 the sound played a row off the layout";
                const SongRow& r = rows[static_cast<std::size_t>(begun[next].index)];
                const double pictureMs = musicModule->clock.songAt(placed + begun[next].frame) * 1000.0 / (4.0 * rate);
                const double off = pictureMs - r.startMs;
                if (std::fabs(off) > std::fabs(worst)) worst = off, worstAt = r.startMs;
                if (next == 0) firstOff = off;
                lastOff = off;
                if (r.row == 0) byPattern += " " + std::to_string(static_cast<int>(std::lround(off * 10))) + "/10";
                // The readout of the picture's time is the sound's row.
                const auto shown = static_cast<std::uint32_t>(pictureMs);
                EXPECT_NEAR(rows.indexAt(shown), begun[next].index, 1) << quarters << "/4 at " << r.startMs;
            }
        }
        std::printf(
            "at %d/4 the picture at each pattern's first frame, in tenths of a ms ahead of the sound:%s; at most %.2f "
            "ms\n",
            quarters, byPattern.c_str(), worst);
        EXPECT_LT(std::fabs(worst), 0.1) << "at " << quarters << "/4 the picture is " << worst
                                         << " ms off the sound at the row of " << worstAt << " ms";
        EXPECT_LT(std::fabs(lastOff - firstOff), 0.1)
            << "at " << quarters << "/4 the picture drifts from the sound: " << firstOff << " ms at the first row, "
            << lastOff << " ms at the last";
        // The sound moves over as many rows in the stretch as the speed
        // takes the picture over in the same output time.
        const RowBegun& a = begun.front();
        const RowBegun& b = begun.back();
        const double paced = rows[static_cast<std::size_t>(a.index)].startMs +
                             static_cast<double>(b.frame - a.frame) * 1000.0 / rate * quarters / 4.0;
        EXPECT_NEAR(rows.indexAt(static_cast<std::uint32_t>(paced)), b.index, 1)
            << "at " << quarters << "/4 the sound moved " << b.index - a.index << " rows in " << (b.frame - a.frame)
            << " frames";
    }
    ASSERT_TRUE(setSongSpeed(musicModule, 4));
    ASSERT_TRUE(setSongPosition(musicModule, 0, false));
}

}  // namespace

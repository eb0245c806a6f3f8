// The tune follows the viewer: the real sound back end (libopenmpt, SDL's
// dummy output, which plays in real time into nothing) put anywhere in the
// song, to the sample, playing or held, and played at every speed over as
// many rows as the picture moves over.
#include "app/MusicPlayer.h"
#include "platform/SongControl.h"
#include "platform/sound/AudioOut.h"
#include "platform/sound/OpenmptModule.h"
#include "tools/view/SongLayout.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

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

}  // namespace

// musicTime over the real back end, played through SDL's dummy audio driver
// (which consumes sound in real time): it starts near 0, never runs ahead
// of the wall clock since play, never goes back, and keeps rising after the
// tune has ended. No reading is held to a speed: a slow machine only takes
// longer to get there.
#include "app/MusicPlayer.h"
#include "platform/Sound.h"
#include "platform/sound/AudioOut.h"
#include "tests/music/MpegFrames.h"
#include "tests/support/TempPath.h"
#include "tools/xm/TestTune.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class MusicClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
        musicMode = -1;
        musicModule = nullptr;
        musicStream = nullptr;
    }
    void TearDown() override {
        FMUSIC_FreeSong(musicModule);
        FSOUND_Stream_Close(musicStream);
        FSOUND_Close();
        std::remove(path.c_str());
    }

    // Plays the opened tune and reads musicTime until it reaches `untilMs`
    // (or a generous wall-clock limit passes), checking every reading.
    void followUntil(MusicPlayer& player, std::uint32_t untilMs) {
        const auto start = Clock::now();
        ASSERT_TRUE(player.play());
        std::uint32_t previous = musicTime();
        EXPECT_LE(previous, wallMs(start) + kSlackMs) << "first reading";
        const auto limit = start + std::chrono::seconds(30);
        while (previous < untilMs && Clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            const std::uint32_t t = musicTime();
            const double wall = wallMs(start);  // after the reading: an upper bound for it
            ASSERT_GE(t, previous);
            ASSERT_LE(t, wall + kSlackMs);
            previous = t;
        }
        EXPECT_GE(previous, untilMs);
    }

    static double wallMs(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    static constexpr double kSlackMs = 5.0;  // rounding to whole ms and frames
    const std::string path = tempPath("tune");
};

TEST_F(MusicClockTest, ModuleTimeFollowsThePlaybackAndOutlivesTheTune) {
    ASSERT_TRUE(xm::writeModuleFile(path, xm::makeTestTune({4, 1, 6, 125})));  // 480 ms
    MusicPlayer player(path.c_str(), 1);
    ASSERT_TRUE(player.ok);
    EXPECT_EQ(musicTime(), 0u);
    followUntil(player, 900);
    EXPECT_TRUE(player.ok);
    // 480 ms of the tune itself, then at most a short fade; silence after.
    EXPECT_GE(sound::renderedFrames(), 21168u);
    EXPECT_LE(sound::renderedFrames(), 30870u);
}

TEST_F(MusicClockTest, StreamTimeFollowsThePlayback) {
    for (const MpegShape shape : {MpegShape{44100, false, 40}, MpegShape{48000, true, 40}}) {
        ASSERT_TRUE(writeFile(path, silentMpeg(shape)));  // 15360 samples a channel
        MusicPlayer player(path.c_str(), 0);
        ASSERT_TRUE(player.ok) << shape.rate;
        followUntil(player, 600);
        // Decoded to the device rate: 15360 * 44100 / rate frames, give or take a frame of 384.
        EXPECT_NEAR(static_cast<double>(sound::renderedFrames()), 15360.0 * 44100 / shape.rate, 400.0);
        FSOUND_Stream_Close(musicStream);
        musicStream = nullptr;
        FSOUND_Close();
    }
}

TEST_F(MusicClockTest, MissingTuneClosesTheLibrary) {
    const MusicPlayer player((path + ".missing").c_str(), 1);
    EXPECT_FALSE(player.ok);
    EXPECT_EQ(musicModule, nullptr);
    ASSERT_TRUE(xm::writeModuleFile(path, xm::makeTestTune()));
    musicModule = FMUSIC_LoadSong(path.c_str());
    ASSERT_NE(musicModule, nullptr);
    EXPECT_EQ(FMUSIC_PlaySong(musicModule), 0);  // the output was closed again
}

}  // namespace

// MusicPlayer over the frame renderer's silent back end: the tune opens
// exactly when the real back end would open it, a stream from any regular
// file, and musicTime is the clock the renderer set.
#include "app/MusicPlayer.h"
#include "platform/Sound.h"
#include "platform/sound/ClockSound.h"
#include "tests/music/TuneFiles.h"
#include "tests/support/TempPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class ClockSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        musicMode = -1;
        musicModule = nullptr;
        musicStream = nullptr;
        setSoundClock(0);
        ASSERT_TRUE(xm::writeModuleFile(existing, xm::makeTestTune()));
    }
    void TearDown() override { std::remove(existing.c_str()); }

    const std::string existing = tempPath("tune.xm");
    const std::string missing = tempPath("missing.xm");
};

TEST_F(ClockSoundTest, VersionIsTheBuiltOne) { EXPECT_EQ(FSOUND_GetVersion(), FSOUND_VERSION); }

TEST_F(ClockSoundTest, OpensWhatExists) {
    for (const int mode : {1, 0}) {
        EXPECT_TRUE(MusicPlayer(existing.c_str(), mode).ok) << mode;
        EXPECT_FALSE(MusicPlayer(missing.c_str(), mode).ok) << mode;
    }
}

// What the real back end refuses, this one refuses too (OpenmptSoundTest
// holds the same table): the renderer's exports agree with the show.
TEST_F(ClockSoundTest, RefusesWhatIsNoTuneAtOnce) {
    for (const tunefiles::NotATune& file : tunefiles::kNotATune) {
        SCOPED_TRACE(file.what);
        const std::string path = tempPath("not-a-tune");
        std::filesystem::remove_all(path);
        ASSERT_TRUE(file.make(path));
        specialfiles::HangGuard guard(5, "reading a special file");
        EXPECT_FALSE(MusicPlayer(path.c_str(), 1).ok);
        std::filesystem::remove_all(path);
    }
}

TEST_F(ClockSoundTest, RefusesADeviceAtOnce) {
    const std::string path = tempPath("zero");
    std::filesystem::remove_all(path);
    if (!specialfiles::makeZeroDevice(path)) GTEST_SKIP() << "this process may not make a device";
    specialfiles::HangGuard guard(5, "reading a special file");
    for (const int mode : {1, 0}) EXPECT_FALSE(MusicPlayer(path.c_str(), mode).ok) << mode;
    std::filesystem::remove_all(path);
}

TEST_F(ClockSoundTest, MusicTimeIsTheClock) {
    for (const int mode : {1, 0}) {
        MusicPlayer player(existing.c_str(), mode);
        ASSERT_TRUE(player.play());
        for (const std::uint32_t t : {0u, 6999u, 7000u, 122000u, 0xFFFFFFFFu}) {
            setSoundClock(t);
            EXPECT_EQ(musicTime(), t) << mode;
        }
    }
}

TEST_F(ClockSoundTest, ReleasedHandlesAreSafe) {
    EXPECT_EQ(FMUSIC_GetTime(nullptr), 0);
    EXPECT_EQ(FSOUND_Stream_GetTime(nullptr), 0);
    EXPECT_EQ(FMUSIC_PlaySong(nullptr), 0);
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, nullptr), -1);
}

}  // namespace

// The real sound back end without playing: versions, the timing
// arithmetic, loads and opens that fail, calls on null handles, and an
// output that cannot be opened.
#include "platform/Sound.h"
#include "platform/sound/AudioOut.h"
#include "platform/sound/SoundVersion.h"
#include "tests/music/MpegFrames.h"
#include "tests/music/TuneFiles.h"
#include "tests/support/TempPath.h"
#include "tools/xm/TestTune.h"

#include <libopenmpt/libopenmpt_version.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The three parts pack as major * 10000 + minor * 100 + patch, so 12.34.56 gives 120000 + 3400 +
// 56 = 123456. A float holds whole numbers exactly up to 16777216, which is why these values can
// be compared with EXPECT_EQ. Patch 10 after patch 9 gives 610 after 609, so the order of releases
// is kept.
TEST(SoundVersion, IsAnExactWholeNumber) {
    EXPECT_EQ(sound::versionNumber(3, 2, 0), 30200.0f);
    EXPECT_EQ(sound::versionNumber(0, 6, 9), 609.0f);
    EXPECT_EQ(sound::versionNumber(12, 34, 56), 123456.0f);
    EXPECT_NE(sound::versionNumber(3, 2, 0), sound::versionNumber(3, 3, 0));
    EXPECT_NE(sound::versionNumber(0, 6, 9), sound::versionNumber(0, 6, 10));
}

TEST(SoundVersion, RunsWithTheLibraryItWasBuiltAgainst) {
    EXPECT_EQ(FSOUND_VERSION,
              sound::versionNumber(OPENMPT_API_VERSION_MAJOR, OPENMPT_API_VERSION_MINOR, OPENMPT_API_VERSION_PATCH));
    EXPECT_EQ(FSOUND_GetVersion(), FSOUND_VERSION);
}

// A running library is accepted when its major number equals the built one and its minor and patch
// are not older. Minor is weighed before patch: 0.5.99 is refused against 0.6.9 although 99 is
// more than 9, and 0.7.0 is accepted although 0 is less.
TEST(SoundVersion, APointUpdateKeepsTheInterfaceAndAnotherMajorDoesNot) {
    const sound::Version built{0, 6, 9};
    const struct {
        sound::Version running;
        bool keeps;
    } cases[] = {
        {{0, 6, 9}, true},  {{0, 6, 10}, true},  {{0, 7, 0}, true},  {{0, 7, 3}, true},
        {{0, 6, 8}, false}, {{0, 5, 99}, false}, {{1, 6, 9}, false}, {{1, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sound::keepsInterface(built, c.running), c.keeps)
            << c.running.major << "." << c.running.minor << "." << c.running.patch;
}

// The estimate takes the frames handed over, less those still queued, and adds the time elapsed
// since, without passing what was handed over. With 10240 handed, 2048 queued and 100 elapsed it
// is 8192 + 100 = 8292. With 1000 handed the subtraction must stop at 0 rather than wrap, as the
// counts are unsigned; 4000 elapsed is then cut to 1000.
TEST(AudioOut, HeardFramesRiseBetweenHandOvers) {
    struct Case {
        std::uint64_t handed, queued, elapsed, heard;
    };
    const Case cases[] = {
        {0, 2048, 0, 0},          {0, 2048, 9999, 0},       {2048, 2048, 0, 0},     {2048, 2048, 1000, 1000},
        {2048, 2048, 5000, 2048}, {10240, 2048, 100, 8292}, {1000, 2048, 500, 500}, {1000, 2048, 4000, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sound::heardFrames(c.handed, c.queued, c.elapsed), c.heard)
            << c.handed << " handed, " << c.queued << " queued, " << c.elapsed << " elapsed";
    }
}

// A quarter of the mixing time in frames is rounded down to a power of two and held between 256
// and 8192. At 44100 Hz, 200 ms is 8820 frames, a quarter is 2205, and the result is 2048. Zero
// and negative times end at the lower bound, 10000 ms at the upper.
TEST(AudioOut, DeviceBufferIsAQuarterOfTheMixingBuffer) {
    struct Case {
        int rate, ms, frames;
    };
    const Case cases[] = {{44100, 200, 2048}, {48000, 200, 2048}, {22050, 200, 1024},
                          {44100, 0, 256},    {44100, -5, 256},   {44100, 10000, 8192}};
    for (const Case& c : cases) EXPECT_EQ(sound::deviceBufferFrames(c.rate, c.ms), c.frames) << c.rate << " " << c.ms;
}

TEST(OpenmptSound, LoadFailsWithoutAModule) {
    const std::vector<std::uint8_t> tune = xm::writeModule(xm::makeTestTune());
    const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
        {"empty", {}},
        {"text", std::vector<std::uint8_t>(100, 'x')},
        {"cut header", std::vector<std::uint8_t>(tune.begin(), tune.begin() + 40)},
        {"mpeg", silentMpeg({})},
    };
    for (const auto& [name, bytes] : files) {
        // The case name becomes part of the path, and is printed on failure to tell which input
        // was accepted.
        const std::string path = tempPath(name);
        ASSERT_TRUE(writeFile(path, bytes));
        EXPECT_EQ(FMUSIC_LoadSong(path.c_str()), nullptr) << name;
        std::remove(path.c_str());
    }
    EXPECT_EQ(FMUSIC_LoadSong(tempPath("missing").c_str()), nullptr);
    EXPECT_EQ(FMUSIC_LoadSong(nullptr), nullptr);
    EXPECT_EQ(FMUSIC_LoadSong(::testing::TempDir().c_str()), nullptr);  // a folder
}

// Neither a module nor a stream is read from what is no regular file, and
// no more than a module may hold is read (ClockSoundTest holds the same table).
TEST(OpenmptSound, RefusesWhatIsNoTuneAtOnce) {
    for (const tunefiles::NotATune& file : tunefiles::kNotATune) {
        SCOPED_TRACE(file.what);
        const std::string path = tempPath("not-a-tune");
        // The same path serves the whole table. A leftover would break the entry that expects
        // nothing there, and mkdir fails on a name already taken.
        std::filesystem::remove_all(path);
        ASSERT_TRUE(file.make(path));
        // Opening a FIFO for reading normally blocks until a writer comes, so a missing file type
        // check would show up as a hang, not as a wrong result. A new guard is made for each
        // entry, after the file has been set up.
        specialfiles::HangGuard guard(5, "reading a special file");
        EXPECT_EQ(FMUSIC_LoadSong(path.c_str()), nullptr);
        EXPECT_EQ(FSOUND_Stream_OpenMpeg(path.c_str(), 0x2000), nullptr);
        std::filesystem::remove_all(path);
    }
}

TEST(OpenmptSound, RefusesADeviceAtOnce) {
    const std::string path = tempPath("zero");
    std::filesystem::remove_all(path);
    // Making a device node usually needs privileges, so an ordinary user's run skips here instead
    // of failing.
    if (!specialfiles::makeZeroDevice(path)) GTEST_SKIP() << "this process may not make a device";
    specialfiles::HangGuard guard(5, "reading a special file");
    EXPECT_EQ(FMUSIC_LoadSong(path.c_str()), nullptr);
    EXPECT_EQ(FSOUND_Stream_OpenMpeg(path.c_str(), 0x2000), nullptr);
    std::filesystem::remove_all(path);
}

TEST(OpenmptSound, LoadsAndFreesAModule) {
    const std::string path = tempPath("tune.xm");
    ASSERT_TRUE(xm::writeModuleFile(path, xm::makeTestTune()));
    FMUSIC_MODULE* module = FMUSIC_LoadSong(path.c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FMUSIC_GetTime(module), 0);
    // Loading works without FSOUND_Init, playing does not. The failed play leaves the handle
    // valid, so stopping and freeing it still report 1.
    EXPECT_EQ(FMUSIC_PlaySong(module), 0);  // no output yet
    EXPECT_EQ(FMUSIC_StopSong(module), 1);
    EXPECT_EQ(FMUSIC_FreeSong(module), 1);
    std::remove(path.c_str());
}

// The counterpart of LoadFailsWithoutAModule: there MPEG audio is refused as a module, here a
// valid module is refused as a stream.
TEST(OpenmptSound, StreamOpenNeedsMpegAudio) {
    const std::string xmPath = tempPath("stream.xm");
    const std::string mpegPath = tempPath("stream.mp1");
    ASSERT_TRUE(xm::writeModuleFile(xmPath, xm::makeTestTune()));
    ASSERT_TRUE(writeFile(mpegPath, silentMpeg({})));
    EXPECT_EQ(FSOUND_Stream_OpenMpeg(xmPath.c_str(), 0x2000), nullptr);
    EXPECT_EQ(FSOUND_Stream_OpenMpeg(tempPath("missing").c_str(), 0x2000), nullptr);
    EXPECT_EQ(FSOUND_Stream_OpenMpeg(nullptr, 0x2000), nullptr);
    FSOUND_STREAM* stream = FSOUND_Stream_OpenMpeg(mpegPath.c_str(), 0x2000);
    ASSERT_NE(stream, nullptr);
    // A stream reports a failed play as -1, where a song reports 0. The stream stays open after
    // it, reads as time 0 and must still be closed.
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, stream), -1);  // no output yet
    EXPECT_EQ(FSOUND_Stream_GetTime(stream), 0);
    EXPECT_EQ(FSOUND_Stream_Close(stream), 1);
    std::remove(xmPath.c_str());
    std::remove(mpegPath.c_str());
}

TEST(OpenmptSound, NullHandlesAreRefused) {
    EXPECT_EQ(FMUSIC_PlaySong(nullptr), 0);
    EXPECT_EQ(FMUSIC_StopSong(nullptr), 0);
    EXPECT_EQ(FMUSIC_FreeSong(nullptr), 0);
    EXPECT_EQ(FMUSIC_GetTime(nullptr), 0);
    EXPECT_EQ(FSOUND_Stream_Play(FSOUND_FREE, nullptr), -1);
    EXPECT_EQ(FSOUND_Stream_Stop(nullptr), 0);
    EXPECT_EQ(FSOUND_Stream_Close(nullptr), 0);
    EXPECT_EQ(FSOUND_Stream_GetTime(nullptr), 0);
    // Closing is allowed with no output open, and twice in a row, so clean-up code may call it
    // without knowing whether FSOUND_Init succeeded.
    FSOUND_Close();  // never opened
    FSOUND_Close();
}

TEST(OpenmptSound, InitFailsWithoutAnOutput) {
    // SDL reads this variable when its audio starts, so it has to be set before FSOUND_Init. The
    // last argument, 1, replaces a value already in the environment.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    EXPECT_EQ(FSOUND_Init(44100, 16, 0), 0);
    FSOUND_Close();
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    EXPECT_EQ(FSOUND_Init(0, 16, 0), 0);  // no such rate
    // The two failed calls to FSOUND_Init must leave the library closed, or this size would be
    // refused as the one after the successful call is.
    EXPECT_EQ(FSOUND_SetBufferSize(200), 1);
    ASSERT_EQ(FSOUND_Init(44100, 16, 0), 1);
    EXPECT_EQ(FSOUND_SetBufferSize(100), 0);  // too late
    // The tests above that expect playing to fail need the output closed, whatever order they run
    // in within one process.
    FSOUND_Close();
}

}  // namespace

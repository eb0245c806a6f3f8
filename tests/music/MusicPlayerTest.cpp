// MusicPlayer against the recording double: the calls it makes, in order,
// on every path of construction and play, and what musicTime reads.
#include "app/MusicPlayer.h"
#include "tests/support/FakeSound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Every construction that passes the version check begins with exactly these calls, so the cases
// below add only what follows them.
const Calls kOpenLibrary = {"FSOUND_GetVersion()", "FSOUND_SetOutput(2)", "FSOUND_SetBufferSize(200)",
                            "FSOUND_SetDriver(0)", "FSOUND_Init(44100,16,0)"};

// The left operand is taken by value, so appending to it leaves kOpenLibrary unchanged for the
// next case.
Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A wall clock the test moves by hand.
std::uint64_t wallNow = 0;
std::uint64_t handWall() { return wallNow; }

// The player keeps its mode and handles in globals, and the double keeps its settings and call
// record, so both are reset together. Tests that run several cases call SetUp themselves at the
// start of each one, because the framework runs it only once per test.
class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakesound::reset();
        setWallClock(nullptr);
        // Neither mode in use (1 for a module, 0 for a stream), so a test that reads 0 or 1 knows
        // that the constructor set it.
        musicMode = -1;
        musicModule = nullptr;
        musicStream = nullptr;
    }
    // Keeps the hand-moved clock from staying installed for whatever test runs next.
    void TearDown() override { setWallClock(nullptr); }
};

struct OpenCase {
    const char* name;
    // Changes the double's settings for one case. It has to run after SetUp, which resets them.
    std::function<void(fakesound::Settings&)> arrange;
    int mode;
    bool ok;
    Calls calls;
};

// A version that differs at all ends construction after the first call, without FSOUND_Close,
// since nothing was opened. The near miss is the next float above 3.2f, so the comparison has to
// be exact. From FSOUND_Init on, every failure ends with FSOUND_Close.
TEST_F(MusicPlayerTest, ConstructionCallsInOrder) {
    const OpenCase cases[] = {
        {"module", [](auto&) {}, 1, true, kOpenLibrary + Calls{"FMUSIC_LoadSong(tune.xm)"}},
        {"stream", [](auto&) {}, 0, true, kOpenLibrary + Calls{"FSOUND_Stream_OpenMpeg(tune.xm,8192)"}},
        {"newer library", [](auto& s) { s.version = 3.3f; }, 1, false, {"FSOUND_GetVersion()"}},
        {"older library", [](auto& s) { s.version = 3.1f; }, 1, false, {"FSOUND_GetVersion()"}},
        {"near miss", [](auto& s) { s.version = 3.2000003f; }, 1, false, {"FSOUND_GetVersion()"}},
        {"init fails", [](auto& s) { s.initResult = 0; }, 1, false, kOpenLibrary + Calls{"FSOUND_Close()"}},
        {"init fails, stream", [](auto& s) { s.initResult = 0; }, 0, false, kOpenLibrary + Calls{"FSOUND_Close()"}},
        {"load fails", [](auto& s) { s.loadSucceeds = false; }, 1, false,
         kOpenLibrary + Calls{"FMUSIC_LoadSong(tune.xm)", "FSOUND_Close()"}},
        {"open fails", [](auto& s) { s.openSucceeds = false; }, 0, false,
         kOpenLibrary + Calls{"FSOUND_Stream_OpenMpeg(tune.xm,8192)", "FSOUND_Close()"}},
    };
    for (const OpenCase& c : cases) {
        SetUp();
        c.arrange(fakesound::settings());
        // The player is built after arrange because the constructor itself makes the calls under
        // test.
        const MusicPlayer player("tune.xm", c.mode);
        EXPECT_EQ(player.ok, c.ok) << c.name;
        EXPECT_EQ(fakesound::calls(), c.calls) << c.name;
    }
}

TEST_F(MusicPlayerTest, ConstructionSetsModeAndHandle) {
    const MusicPlayer module("tune.xm", 1);
    EXPECT_EQ(musicMode, 1);
    EXPECT_EQ(musicModule, fakesound::module());
    EXPECT_EQ(musicStream, nullptr);
    // Clears the handles the first player left, so that the null musicModule below shows that
    // opening a stream does not set it.
    SetUp();
    const MusicPlayer stream("tune.mp3", 0);
    EXPECT_EQ(musicMode, 0);
    EXPECT_EQ(musicStream, fakesound::stream());
    EXPECT_EQ(musicModule, nullptr);
}

struct PlayCase {
    const char* name;
    int mode;
    std::function<void(fakesound::Settings&)> arrange;
    bool result;
    // Only the calls play() makes, without those of the constructor.
    Calls calls;
};

// The two kinds report failure differently: a module start fails with 0, a stream start with -1.
// Channel 0 is therefore a successful stream start. After a failure the tune is stopped first and
// then released, and ok turns false.
TEST_F(MusicPlayerTest, PlayCallsInOrder) {
    const PlayCase cases[] = {
        {"module", 1, [](auto&) {}, true, {"FMUSIC_PlaySong(module)"}},
        {"module fails",
         1,
         [](auto& s) { s.playResult = 0; },
         false,
         {"FMUSIC_PlaySong(module)", "FMUSIC_StopSong(module)", "FMUSIC_FreeSong(module)"}},
        {"stream on channel 0", 0, [](auto&) {}, true, {"FSOUND_Stream_Play(-1,stream)"}},
        {"stream on channel 5", 0, [](auto& s) { s.streamPlayResult = 5; }, true, {"FSOUND_Stream_Play(-1,stream)"}},
        {"stream fails",
         0,
         [](auto& s) { s.streamPlayResult = -1; },
         false,
         {"FSOUND_Stream_Play(-1,stream)", "FSOUND_Stream_Stop(stream)", "FSOUND_Stream_Close(stream)"}},
    };
    for (const PlayCase& c : cases) {
        SetUp();
        MusicPlayer player("tune", c.mode);
        ASSERT_TRUE(player.ok) << c.name;
        // Arranged only after construction, so that the player opens normally and just the start
        // fails.
        c.arrange(fakesound::settings());
        // Marks where the constructor's calls end; what is recorded beyond this index belongs to
        // play().
        const std::size_t before = fakesound::calls().size();
        EXPECT_EQ(player.play(), c.result) << c.name;
        EXPECT_EQ(player.ok, c.result) << c.name;
        const Calls played(fakesound::calls().begin() + static_cast<std::ptrdiff_t>(before), fakesound::calls().end());
        EXPECT_EQ(played, c.calls) << c.name;
    }
}

TEST_F(MusicPlayerTest, MusicTimeAsksEveryTime) {
    struct Case {
        int mode;
        const char* call;
    };
    for (const Case& c : {Case{1, "FMUSIC_GetTime(module)"}, Case{0, "FSOUND_Stream_GetTime(stream)"}}) {
        SetUp();
        MusicPlayer player("tune", c.mode);
        ASSERT_TRUE(player.play());
        const std::size_t before = fakesound::calls().size();
        for (const int t : {0, 7000, 45012, 122000}) {
            fakesound::settings().time = t;
            EXPECT_EQ(musicTime(), static_cast<std::uint32_t>(t));
        }
        fakesound::settings().time = -1;  // unchanged: read unsigned
        EXPECT_EQ(musicTime(), 0xFFFFFFFFu);
        // Four readings in the loop and the one of -1 make five calls, one for each reading, so no
        // value is kept from an earlier one.
        EXPECT_EQ(fakesound::calls().size(), before + 5);
        EXPECT_EQ(fakesound::calls().back(), c.call);
    }
}

TEST_F(MusicPlayerTest, AFailedStartReadsNoReleasedTuneAndRunsSilently) {
    for (const int mode : {1, 0}) {
        SetUp();
        MusicPlayer player("tune", mode);
        // Both failures are set whatever the mode, as each kind of tune looks only at its own
        // result.
        fakesound::settings().playResult = 0;
        fakesound::settings().streamPlayResult = -1;
        fakesound::settings().time = 5000;
        ASSERT_FALSE(player.play());
        // The show goes on silently on the wall clock, from 0.
        const std::uint32_t first = musicTime();
        // A reading taken from the library would give the 5000 set above, so a small value shows
        // that the wall clock is in use.
        EXPECT_LT(first, 1000u);
        EXPECT_GE(musicTime(), first);
        // The failed start has released the handle, so asking it for the time would use a freed
        // tune.
        for (const std::string& call : fakesound::calls()) {
            EXPECT_EQ(call.find("GetTime"), std::string::npos) << call;
        }
    }
}

TEST_F(MusicPlayerTest, AfterAFailedStartTheClockCountsWallTimeFromThatMoment) {
    // Without it the clock would stay at 0: the title forever, and no end.
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode == 1 ? "module" : "stream");
        SetUp();
        setWallClock(handWall);
        wallNow = 4'000'000'000'000;  // any origin: only the time since the failed start counts
        MusicPlayer player("tune", mode);
        fakesound::settings().playResult = 0;
        fakesound::settings().streamPlayResult = -1;
        fakesound::settings().time = 5000;
        // Time passes between construction and the failed start. A clock that counted from
        // construction would read 1500 too much in every check below.
        wallNow += 1500;
        ASSERT_FALSE(player.play());
        for (const std::uint32_t later : {0u, 1u, 999u, 45012u, 121999u, 122000u, 122016u}) {
            // With later = 999 the wall stands at 4000000002499, which is 999 past the failed
            // start at 4000000001500.
            wallNow = 4'000'000'001'500 + later;
            EXPECT_EQ(musicTime(), later);
        }
        for (const std::string& call : fakesound::calls()) EXPECT_EQ(call.find("GetTime"), std::string::npos) << call;
    }
}

// The silent clock of a failed start must not outlive its player. If it did, the last reading
// would be the 5000 the wall moved, not the library's 63000.
TEST_F(MusicPlayerTest, ANewPlayerThatStartsReadsTheLibraryAgain) {
    setWallClock(handWall);
    MusicPlayer failed("tune", 1);
    fakesound::settings().playResult = 0;
    ASSERT_FALSE(failed.play());
    SetUp();
    setWallClock(handWall);
    MusicPlayer player("tune", 1);
    ASSERT_TRUE(player.play());
    fakesound::settings().time = 63000;
    wallNow += 5000;
    EXPECT_EQ(musicTime(), 63000u);
    EXPECT_EQ(fakesound::calls().back(), "FMUSIC_GetTime(module)");
}

// A failed start releases the tune but not the library, unlike a failed load or open in the
// constructor, which also closes the library.
TEST_F(MusicPlayerTest, FailedPlayLeavesTheLibraryOpen) {
    MusicPlayer player("tune", 1);
    fakesound::settings().playResult = 0;
    EXPECT_FALSE(player.play());
    for (const std::string& call : fakesound::calls()) EXPECT_NE(call, "FSOUND_Close()");
}

}  // namespace

// The driver's start-up order, its failure paths and the timing log, with
// the headless back end standing in for the desktop and a recording double
// for the sound library.
#include "app/Demo.h"
#include "app/MusicPlayer.h"
#include "assets/RarFormat.h"
#include "display/DemoWindow.h"
#include "platform/headless/Headless.h"
#include "tests/support/FakeSound.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestArchive.h"
#include "tools/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void flipByte(const fs::path& path, std::size_t at) {
    std::string bytes = readFile(path);
    bytes.at(at) ^= 0x01;
    std::ofstream(path, std::ios::binary) << bytes;
}

// Changes member `index`'s file header and seals its header CRC again.
void patchHeader(const fs::path& path, std::size_t index, void (*change)(std::uint8_t*)) {
    std::string text = readFile(path);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
    std::uint8_t* header = bytes.data() + listing.members.at(index).offset;
    change(header);
    const std::uint16_t crc = rarfmt::headerCrc(header, header[5] | (header[6] << 8));
    header[0] = static_cast<std::uint8_t>(crc);
    header[1] = static_cast<std::uint8_t>(crc >> 8);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The two readings of the log line: "SECOND = FIRST-IN-SECONDS secondes".
struct LogReadings {
    unsigned long second = 0;
    unsigned long first = 0;  // back from seconds, to the nearest ms
};

LogReadings readingsOf(const std::string& line) {
    LogReadings readings;
    double seconds = 0;
    char tail[16] = {};
    EXPECT_EQ(std::sscanf(line.c_str(), "%lu = %lf %15s", &readings.second, &seconds, tail), 3) << line;
    EXPECT_STREQ(tail, "secondes") << line;
    readings.first = static_cast<unsigned long>(std::lround(seconds * 1000.0));
    return readings;
}

// A wall clock that moves on by one second at each reading.
std::uint64_t wallReadings = 0;
std::uint64_t secondPerReading() { return 1000 * wallReadings++; }

bool called(const std::string& call) {
    for (const auto& c : fakesound::calls())
        if (c == call) return true;
    return false;
}

// Each test runs the program in a folder of its own, holding the show's
// archive unless the test takes it away.
class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        fakesound::reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / ("driver." + std::string(info->name()) + "." + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path archive = fs::path(VROK_RUN_DIR) / "ridazu.rar";
        if (fs::exists(archive)) fs::create_symlink(archive, dir / "ridazu.rar");
        previous = fs::current_path();
        fs::current_path(dir);
    }

    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(dir);
        headless::reset();
    }

    void expectBox(const std::string& text, const std::string& caption) {
        ASSERT_FALSE(headless::messageBoxes().empty());
        EXPECT_EQ(headless::messageBoxes().back().text, text);
        EXPECT_EQ(headless::messageBoxes().back().caption, caption);
    }

    // The program ended at start-up: exit code 0, an empty log, no tune.
    void expectEndedAtStartUp(int exitCode) {
        EXPECT_EQ(exitCode, 0);
        ASSERT_TRUE(fs::exists(dir / "log.txt"));
        EXPECT_EQ(fs::file_size(dir / "log.txt"), 0u);
        EXPECT_FALSE(called("FMUSIC_PlaySong(module)"));
    }

    fs::path dir;
    fs::path previous;
};

TEST(TimingLine, FormatsTheSecondReadingThenTheFirstInSeconds) {
    struct Case {
        unsigned first, second;
        const char* line;
    };
    const Case cases[] = {
        {45012, 45012, "45012 = 45.012002 secondes"},
        {122000, 122000, "122000 = 122.000006 secondes"},
        {122016, 122016, "122016 = 122.016006 secondes"},
        {122000, 122001, "122001 = 122.000006 secondes"},
        {0, 0, "0 = 0.000000 secondes"},
    };
    for (const Case& c : cases) EXPECT_EQ(timingLine(c.first, c.second), c.line) << c.first;
}

TEST_F(Driver, LeavingTheDialogOpensNoWindowAndLeavesTheLogEmpty) {
    headless::setDialogScript([](HWND dialog, DLGPROC proc) { proc(dialog, WM_COMMAND, IDCANCEL, 0); });
    expectEndedAtStartUp(WinMain(nullptr, nullptr, nullptr, 0));
    EXPECT_TRUE(fakesound::calls().empty());
    EXPECT_EQ(headless::messageBoxes().size(), 0u);
}

TEST_F(Driver, ContextFailuresShowTheirBoxAndEndBeforeTheMusic) {
    struct Case {
        void (*inject)(bool);
        const char* text;
    };
    const Case cases[] = {{headless::failSetPixelFormat, "pixelformat"},
                          {headless::failCreateContext, "rendering context"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        headless::reset();
        fakesound::reset();
        c.inject(true);
        expectEndedAtStartUp(WinMain(nullptr, nullptr, nullptr, 0));
        expectBox(c.text, "Error");
        EXPECT_TRUE(fakesound::calls().empty());
    }
}

TEST_F(Driver, MusicFailuresShowTheMusicBox) {
    struct Case {
        const char* name;
        void (*set)(fakesound::Settings&);
    };
    const Case cases[] = {
        {"other version", [](fakesound::Settings& s) { s.version = FSOUND_VERSION + 0.1f; }},
        {"init fails", [](fakesound::Settings& s) { s.initResult = 0; }},
        {"no tune", [](fakesound::Settings& s) { s.loadSucceeds = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        fakesound::reset();
        c.set(fakesound::settings());
        expectEndedAtStartUp(WinMain(nullptr, nullptr, nullptr, 0));
        expectBox("Problem Initializing Music", "error");
        EXPECT_EQ(headless::cursorCount(), 2) << "shown with the window, and again when it is torn down";
    }
}

TEST_F(Driver, AnArchiveThatCannotBeReadOrIsDamagedIsNamedAsSuch) {
    // The archive is named when it is at fault; a member when it is.
    const struct {
        const char* what;
        void (*spoil)(const fs::path& archive);
        const char* named;
    } cases[] = {
        {"no archive", [](const fs::path& a) { fs::remove(a); }, "ridazu.rar"},
        {"a folder", [](const fs::path& a) { fs::remove(a), fs::create_directory(a); }, "ridazu.rar"},
        {"archive header CRC", [](const fs::path& a) { flipByte(a, 7); }, "ridazu.rar"},
        {"second member's packed size",
         [](const fs::path& a) {
             // Its data would run past the end: the member itself is damaged,
             // not the one after it that can no longer be reached.
             patchHeader(a, 1, [](std::uint8_t* h) { h[8] = h[9] = h[10] = 0xFF; });
         },
         "texture_titre.raw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset();
        fakesound::reset();
        fs::remove_all(dir / "ridazu.rar");
        ASSERT_FALSE(testarchive::write(dir.string(), testarchive::members(), "ridazu.rar").empty());
        c.spoil(dir / "ridazu.rar");
        expectEndedAtStartUp(WinMain(nullptr, nullptr, nullptr, 0));
        expectBox(std::string("missing or damaged: ") + c.named, "error");
    }
}

TEST_F(Driver, MissingMemberEndsStartUpNamingIt) {
    // An archive with the loading picture alone: the title's first texture
    // is the first member that cannot be had.
    fs::remove(dir / "ridazu.rar");
    const std::vector<std::uint8_t> black(512 * 512 * 3, 0);
    ASSERT_TRUE(rar::writeArchiveFile((dir / "ridazu.rar").string(), {{"loading.raw", black}}));
    expectEndedAtStartUp(WinMain(nullptr, nullptr, nullptr, 0));
    expectBox("missing or damaged: texture_titre.raw", "error");
}

TEST_F(Driver, AnyMemberOfALaterSceneMissingOrDamagedEndsStartUpNamingIt) {
    // Every scene is built at start-up, so a bad member of the last scenes
    // stops the show before the tune starts, as one of the first does.
    const struct {
        const char* name;
        bool remove;  // else cut to a few bytes, too short for its image or not a mesh
    } cases[] = {
        {"credit_ruzel.raw", true},      {"vudurer.w", false},       {"tivali.raw", false}, {"brindolet.w", true},
        {"texture_greets_6.raw", false}, {"texture_logo.raw", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        fakesound::reset();
        std::vector<testarchive::Member> members;
        for (testarchive::Member& m : testarchive::members()) {
            if (m.name == c.name && c.remove) continue;
            if (m.name == c.name) m.data = {'M', 'e', 's', 'h'};
            members.push_back(std::move(m));
        }
        fs::remove(dir / "ridazu.rar");
        ASSERT_FALSE(testarchive::write(dir.string(), members, "ridazu.rar").empty());
        expectEndedAtStartUp(WinMain(nullptr, nullptr, nullptr, 0));
        expectBox(std::string("missing or damaged: ") + c.name, "error");
    }
}

TEST_F(Driver, ShowPastItsEndWritesTheLogLine) {
    ASSERT_TRUE(fs::exists(dir / "ridazu.rar")) << "the show's content is built into " << VROK_RUN_DIR;
    fakesound::settings().time = 122016;
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(readFile(dir / "log.txt"), "122016 = 122.016006 secondes");
    EXPECT_TRUE(headless::messageBoxes().empty());

    // The tune starts only after everything is built, and it is the last
    // call of start-up: the loop's clock readings follow it.
    const auto& calls = fakesound::calls();
    const std::vector<std::string> startUp = {
        "FSOUND_GetVersion()",     "FSOUND_SetOutput(2)",        "FSOUND_SetBufferSize(200)", "FSOUND_SetDriver(0)",
        "FSOUND_Init(44100,16,0)", "FMUSIC_LoadSong(zavora.xm)", "FMUSIC_PlaySong(module)"};
    ASSERT_GE(calls.size(), startUp.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + startUp.size()), startUp);
}

TEST_F(Driver, TheLogLineTakesTwoReadingsAfterTheLoopAndWritesTheSecondFirst) {
    // A clock that moves on at every reading: the loop's test reads 122000,
    // then the first reading of the line 122007, the second 122014.
    ASSERT_TRUE(fs::exists(dir / "ridazu.rar"));
    fakesound::settings().time = 122000;
    fakesound::settings().step = 7;
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(readFile(dir / "log.txt"), "122014 = 122.007006 secondes");
}

TEST_F(Driver, ATuneThatWillNotStartLeavesTheShowRunningSilentlyToItsEnd) {
    ASSERT_TRUE(fs::exists(dir / "ridazu.rar"));
    fakesound::settings().playResult = 0;
    fakesound::settings().time = 45012;  // never to be read: the tune is released
    wallReadings = 0;
    setWallClock(secondPerReading);
    {
        const specialfiles::HangGuard guard(120, "a show whose clock stands still");
        EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    }
    setWallClock(nullptr);
    EXPECT_TRUE(headless::messageBoxes().empty()) << "start-up does not look at the result of play";
    EXPECT_TRUE(called("FMUSIC_FreeSong(module)"));
    EXPECT_FALSE(called("FMUSIC_GetTime(freed module)"));
    EXPECT_GT(headless::swapCount(), 2) << "the show's passes ran, each some seconds of wall time on";

    // The loop ended on a reading of 122000 or more; the line's two readings
    // follow it, one second apart, the second written first.
    const LogReadings readings = readingsOf(readFile(dir / "log.txt"));
    EXPECT_GT(readings.first, 122000u);
    EXPECT_LT(readings.first, 150000u) << "ended within a pass of 122000: a pass reads the clock a dozen times";
    EXPECT_EQ(readings.second, readings.first + 1000);
}

TEST_F(Driver, ASecondRunReplacesTheOldLog) {
    ASSERT_TRUE(fs::exists(dir / "ridazu.rar"));
    std::ofstream(dir / "log.txt") << "45012 = 45.012002 secondes and more from an earlier run\n";
    fakesound::settings().time = 122000;
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(readFile(dir / "log.txt"), "122000 = 122.000006 secondes");
}

// Where log.txt cannot be written as the show's own file, the show still
// runs and writes no line: nothing at the name waits for a reader, and a
// link there is never written through.
TEST_F(Driver, ALogThatCannotBeWrittenLeavesTheShowRunningAndWhatStandsThere) {
    ASSERT_TRUE(fs::exists(dir / "ridazu.rar"));
    const fs::path elsewhere = dir / "elsewhere.txt";
    const struct {
        const char* what;
        bool (*make)(const fs::path& log, const fs::path& elsewhere);
        bool (*stands)(const fs::path& log);
    } cases[] = {
        // fopen of a folder fails, even for root.
        {"a folder", [](const fs::path& log, const fs::path&) { return fs::create_directory(log); },
         [](const fs::path& log) { return fs::is_directory(log); }},
        {"a FIFO without a reader",
         [](const fs::path& log, const fs::path&) { return specialfiles::makeFifo(log.string()); },
         [](const fs::path& log) { return fs::is_fifo(log); }},
        {"a link to another file",
         [](const fs::path& log, const fs::path& other) {
             std::ofstream(other) << "not the show's";
             fs::create_symlink(other, log);
             return fs::is_symlink(log);
         },
         [](const fs::path& log) { return fs::is_symlink(log); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset();
        fakesound::reset();
        fakesound::settings().time = 122000;
        fs::remove_all(dir / "log.txt");
        ASSERT_TRUE(c.make(dir / "log.txt", elsewhere));
        {
            const specialfiles::HangGuard guard(10, "the show with a special log.txt");
            EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
        }
        EXPECT_TRUE(c.stands(dir / "log.txt"));
        EXPECT_TRUE(called("FMUSIC_PlaySong(module)"));
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(readFile(elsewhere), "not the show's");
        }
        fs::remove_all(dir / "log.txt");
    }
}

TEST_F(Driver, EscapeEndsTheLoopAfterThePassThatSawIt) {
    ASSERT_TRUE(fs::exists(dir / "ridazu.rar"));
    fakesound::settings().time = 45012;
    Demo demo;
    ASSERT_EQ(demo.window->quit, 0);
    ASSERT_TRUE(demo.start());
    PostMessageA(demo.window->hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    demo.run();
    EXPECT_EQ(demo.window->quit, 1);
    EXPECT_EQ(timingLine(musicTime(), musicTime()), "45012 = 45.012002 secondes");
}

}  // namespace

// The show's two data files as the tools that run its start-up meet them:
// whatever stands at the tune's or the archive's name, every mode of
// vrok-render (stills, --null, --video, --frames) and vrok-view end at once
// with the same line, in the show's words, naming the file and where it was
// looked for or why it was refused, and leave no file behind. Nothing here
// may hang: a run still going after a few seconds is ended and fails the test.
#include "assets/RarFormat.h"
#include "platform/DataFile.h"
#include "tests/render/ToolRun.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TestArchive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each run ends at start-up, in well under a second: one still running
// after this waits on a special file, and is ended as a hang.
constexpr unsigned kPatience = 10;

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

struct Spoil {
    const char* what;
    bool (*make)(const fs::path& show);
    // The line after the program's name; SHOW stands for the show's folder,
    // WHERE for "SHOW and the installed data folder".
    const char* line;
};

bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

const Spoil kSpoils[] = {
    {"no tune", [](const fs::path& show) { return fs::remove(show / "zavora.xm"); },
     "Problem Initializing Music (zavora.xm not found; looked for in WHERE)"},
    {"a picture as the tune",
     [](const fs::path& show) { return writeText(show / "zavora.xm", std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR"); },
     "Problem Initializing Music (SHOW/zavora.xm: not a module libopenmpt reads)"},
    {"an empty tune", [](const fs::path& show) { return writeText(show / "zavora.xm", ""); },
     "Problem Initializing Music (SHOW/zavora.xm: empty)"},
    {"a folder as the tune",
     [](const fs::path& show) { return fs::remove(show / "zavora.xm") && fs::create_directory(show / "zavora.xm"); },
     "Problem Initializing Music (SHOW/zavora.xm: a folder, not a regular file)"},
    {"a FIFO as the tune",
     [](const fs::path& show) {
         return fs::remove(show / "zavora.xm") && specialfiles::makeFifo((show / "zavora.xm").string());
     },
     "Problem Initializing Music (SHOW/zavora.xm: not a regular file)"},
    {"a tune larger than a module may hold",
     [](const fs::path& show) {
         return specialfiles::makeSparseFile((show / "zavora.xm").string(), kMaxModuleBytes + 1, "Extended Module: ");
     },
     "Problem Initializing Music (SHOW/zavora.xm: larger than 67108864 bytes)"},
    {"no archive", [](const fs::path& show) { return fs::remove(show / "ridazu.rar"); },
     "missing or damaged: ridazu.rar (ridazu.rar not found; looked for in WHERE)"},
    {"a FIFO as the archive",
     [](const fs::path& show) {
         return fs::remove(show / "ridazu.rar") && specialfiles::makeFifo((show / "ridazu.rar").string());
     },
     "missing or damaged: ridazu.rar (SHOW/ridazu.rar: not a regular file)"},
    {"the archive's marker alone",
     [](const fs::path& show) {
         fs::resize_file(show / "ridazu.rar", sizeof rarfmt::kMarker);
         return true;
     },
     "missing or damaged: ridazu.rar (SHOW/ridazu.rar: no archive header)"},
};

// Devices, where this process may make them.
const Spoil kDeviceSpoils[] = {
    {"a device as the tune",
     [](const fs::path& show) {
         return fs::remove(show / "zavora.xm") && specialfiles::makeZeroDevice((show / "zavora.xm").string());
     },
     "Problem Initializing Music (SHOW/zavora.xm: not a regular file)"},
    {"a device as the archive",
     [](const fs::path& show) {
         return fs::remove(show / "ridazu.rar") && specialfiles::makeZeroDevice((show / "ridazu.rar").string());
     },
     "missing or damaged: ridazu.rar (SHOW/ridazu.rar: not a regular file)"},
};

std::string replaced(std::string text, const std::string& word, const std::string& by) {
    for (std::size_t at; (at = text.find(word)) != std::string::npos;) text.replace(at, word.size(), by);
    return text;
}

// Regular files below `folder` (temporary ones included).
int filesBelow(const fs::path& folder) {
    int count = 0;
    std::error_code code;
    for (const auto& entry : fs::recursive_directory_iterator(folder, code))
        if (entry.is_regular_file()) ++count;
    return count;
}

class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) /
              ("data-files-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "show");
        show = fs::canonical(dir / "show");
        // A program in BUILD/ looks for its data in BUILD/../share/vrok too.
        where =
            show.string() + " and " + (fs::path(VROK_RENDER).parent_path().parent_path() / "share" / "vrok").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The show's folder as it should be, then spoiled.
    void prepare(const Spoil& spoil) {
        fs::remove_all(dir / "show");
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "show");
        fs::create_directories(dir / "out");
        const std::string archive = testarchive::write(show.string());
        ASSERT_FALSE(archive.empty());
        fs::rename(archive, show / "ridazu.rar");
        ASSERT_FALSE(testarchive::writeTune(show.string()).empty());
        ASSERT_TRUE(spoil.make(show));
    }

    std::string expected(const Spoil& spoil, const std::string& program) const {
        return program + ": " + replaced(replaced(spoil.line, "WHERE", where), "SHOW", show.string());
    }

    // Every mode of vrok-render ends with the same line and writes nothing.
    void expectEveryModeSays(const Spoil& spoil) {
        SCOPED_TRACE(spoil.what);
        prepare(spoil);
        const fs::path out = dir / "out";
        const std::string modes[] = {
            "--time 1000 --out " + quoted(out / "still.png"),
            "--null --to 1000",
            "--video " + quoted(out / "show.mp4") + " --to 1000",
            "--frames " + quoted(out / "frames") + " --to 1000",
        };
        for (const std::string& mode : modes) {
            SCOPED_TRACE(mode);
            const Outcome outcome = runTool(
                quoted(VROK_RENDER) + " --dir " + quoted(show) + " --size 64x48 " + mode, dir / "stderr.txt",
                kPatience);
            ASSERT_NE(outcome.status, shellrun::kHungStatus);
            EXPECT_EQ(outcome.status, 1);
            ASSERT_EQ(outcome.errorLines.size(), 1u);
            EXPECT_EQ(outcome.errorLines[0], expected(spoil, "vrok-render"));
            EXPECT_EQ(filesBelow(out), 0) << "a file or a temporary file was left";
        }
    }

    fs::path dir;
    fs::path show;
    std::string where;
};

TEST_F(DataFiles, EveryModeOfTheRendererSaysWhatTheShowSays) {
    for (const Spoil& spoil : kSpoils) expectEveryModeSays(spoil);
}

TEST_F(DataFiles, DevicesAreRefusedUnread) {
    const fs::path probe = dir / "probe";
    if (!specialfiles::makeZeroDevice(probe.string())) GTEST_SKIP() << "this process may not make a device";
    fs::remove(probe);
    for (const Spoil& spoil : kDeviceSpoils) expectEveryModeSays(spoil);
}

TEST_F(DataFiles, TheViewerSaysItInTheSameWords) {
    const struct {
        const Spoil* spoil;
        const char* audio;
        const char* line;  // when not the spoil's own
    } cases[] = {
        {&kSpoils[0], "dummy", nullptr},
        {&kSpoils[1], "dummy", nullptr},
        {&kSpoils[4], "dummy", nullptr},
        {&kSpoils[8], "dummy", nullptr},
        {nullptr, "no-such-driver", "Problem Initializing Music (the sound output could not be opened)"},
    };
    const Spoil sound = {"nothing spoiled", [](const fs::path&) { return true; }, ""};
    for (const auto& c : cases) {
        const Spoil& spoil = c.spoil != nullptr ? *c.spoil : sound;
        SCOPED_TRACE(spoil.what);
        prepare(spoil);
        const std::string command =
            "cd " + quoted(show) +
            " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=" + c.audio + " " +
            quoted(VROK_VIEW);
        const Outcome outcome = runTool(command, dir / "stderr.txt", kPatience);
        ASSERT_NE(outcome.status, shellrun::kHungStatus);
        EXPECT_EQ(outcome.status, 1);
        ASSERT_EQ(outcome.errorLines.size(), 1u);
        const Spoil said = {spoil.what, spoil.make, c.line != nullptr ? c.line : spoil.line};
        EXPECT_EQ(outcome.errorLines[0], expected(said, "vrok-view"));
    }
}

}  // namespace

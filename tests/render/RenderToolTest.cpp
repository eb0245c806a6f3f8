// vrok-render as a command, on the small archive of flat colours: the same
// command gives the same bytes, and a failure is one line on stderr with a
// non-zero exit.
#include "tests/render/ToolRun.h"
#include "tests/support/TestArchive.h"
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs the renderer as a command on a small generated show and judges it from outside, by its exit
// status, its lines on stderr and the PNG files it leaves. The fixture builds the show folder
// before each test and deletes it afterwards; a test joins showDir() with its own arguments and
// hands them to render. The picture tests read the files back and compare bytes, single pixels or
// block means. The failure tests expect a non-zero status, exactly one error line and, where an
// output file is named, no such file.
class RenderTool : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs the tests of this file side by side: one folder each.
        dir = fs::path(::testing::TempDir()) / ("render-tool-" + std::to_string(getpid()));
        // Process ids are reused, and a run that was killed never reaches TearDown. Old images
        // left here could satisfy a later test, so the folder starts empty.
        fs::remove_all(dir);
        fs::create_directories(dir / "show");
        const std::string archive = testarchive::write((dir / "show").string());
        // An empty path means the archive was not written. A fatal failure in SetUp makes gtest
        // skip the test body, so the tool is not run on half a show.
        ASSERT_FALSE(archive.empty());
        // The tool looks for the archive under this name in the --dir folder; the missing-archive
        // test below deletes it and expects the name in the error.
        fs::rename(archive, dir / "show" / "ridazu.rar");
        ASSERT_FALSE(testarchive::writeTune((dir / "show").string()).empty());
    }

    // Only the program's path is quoted here. The arguments go into the command line as they are,
    // so callers quote their own paths.
    Outcome render(const std::string& arguments) {
        return runTool(std::string("\"") + VROK_RENDER + "\" " + arguments, dir / "stderr.txt");
    }

    void TearDown() override { fs::remove_all(dir); }

    // Ends without a space, so whatever a caller appends has to begin with one.
    std::string showDir() const { return "--dir \"" + (dir / "show").string() + "\""; }

    fs::path dir;
};

TEST_F(RenderTool, SameCommandSamePixels) {
    const std::string times = " --time 3500 --time 18000 --time 40300 --size 96x72 ";
    ASSERT_EQ(render(showDir() + times + "--out \"" + (dir / "a").string() + "\"").status, 0);
    ASSERT_EQ(render(showDir() + times + "--out \"" + (dir / "b").string() + "\"").status, 0);
    for (const char* name : {"003500.png", "018000.png", "040300.png"}) {
        const std::string a = slurp(dir / "a" / name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, slurp(dir / "b" / name)) << name;
        picture::Image image;
        ASSERT_TRUE(picture::readPng((dir / "a" / name).string(), image));
        EXPECT_EQ(image.width, 96);
        EXPECT_EQ(image.height, 72);
    }
}

TEST_F(RenderTool, OneTimeGoesToOneFileAndTheTopRowComesFirst) {
    const fs::path out = dir / "title.png";
    ASSERT_EQ(render(showDir() + " --time 3500 --size 64x48 --out \"" + out.string() + "\"").status, 0);
    picture::Image image;
    ASSERT_TRUE(picture::readPng(out.string(), image));
    // The title spans the lower three quarters; above it only glow copies add blue.
    EXPECT_EQ(image.pixel(32, 2)[0], 0);
    EXPECT_EQ(image.pixel(32, 40)[0], testarchive::kTitle.r);
}

// Supersampled, a still is the mean of each block of the same still drawn
// N times larger: the same projection and aspect, reduced exactly.
TEST_F(RenderTool, ASupersampledStillIsTheMeanOfTheStillDrawnLarger) {
    const int width = 48, height = 36;
    for (const int n : {2, 3}) {
        SCOPED_TRACE("supersample " + std::to_string(n));
        const std::string times = " --time 3500 --time 18000 --time 40300 --time 63500 ";
        const std::string large = std::to_string(width * n) + "x" + std::to_string(height * n);
        const std::string small = std::to_string(width) + "x" + std::to_string(height);
        ASSERT_EQ(render(showDir() + times + "--size " + large + " --out \"" + (dir / "large").string() + "\"").status,
                  0);
        ASSERT_EQ(render(showDir() + times + "--size " + small + " --supersample " + std::to_string(n) + " --out \"" +
                         (dir / "small").string() + "\"")
                      .status,
                  0);
        for (const char* name : {"003500.png", "018000.png", "040300.png", "063500.png"}) {
            picture::Image big, reduced;
            ASSERT_TRUE(picture::readPng((dir / "large" / name).string(), big)) << name;
            ASSERT_TRUE(picture::readPng((dir / "small" / name).string(), reduced)) << name;
            ASSERT_EQ(reduced.width, width);
            ASSERT_EQ(reduced.height, height);
            int differing = 0;
            bool varied = false;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c) {
                        int sum = 0;
                        for (int dy = 0; dy < n; ++dy)
                            for (int dx = 0; dx < n; ++dx) sum += big.pixel(x * n + dx, y * n + dy)[c];
                        differing += reduced.pixel(x, y)[c] != (sum + n * n / 2) / (n * n);
                        varied = varied || reduced.pixel(x, y)[c] != reduced.pixel(0, 0)[c];
                    }
            EXPECT_EQ(differing, 0) << name;
            EXPECT_TRUE(varied) << name << " is one flat colour: nothing compared";
        }
    }
}

// A framebuffer larger than the GL draws is refused with one line, after
// the start-up and before any frame.
TEST_F(RenderTool, ASupersampledSizeBeyondTheGlIsOneLine) {
    const fs::path out = dir / "huge.png";
    const Outcome outcome =
        render(showDir() + " --time 1000 --size 8192x8192 --supersample 4 --out \"" + out.string() + "\"");
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errorLines.size(), 1u);
    // Both options are within the parser's limits; only their product, 8192 x 4 = 32768, is too
    // large. The line must start with this text, and the reason after the colon is left open.
    EXPECT_EQ(outcome.errorLines[0].find("vrok-render: cannot draw 8192x8192 supersampled 4 times (32768x32768): "), 0u)
        << outcome.errorLines[0];
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(RenderTool, FailuresAreOneLineAndNonZero) {
    fs::remove(dir / "show" / "ridazu.rar");
    const Outcome missing = render(showDir() + " --time 1 --out \"" + (dir / "x.png").string() + "\"");
    EXPECT_NE(missing.status, 0);
    ASSERT_EQ(missing.errorLines.size(), 1u);
    EXPECT_NE(missing.errorLines[0].find("ridazu.rar"), std::string::npos) << missing.errorLines[0];
    EXPECT_FALSE(fs::exists(dir / "x.png"));

    // The first three fail on the options themselves; the last is well formed but names a folder
    // that does not exist.
    for (const char* arguments : {"", "--time soon", "--time 1 --size 0x0", "--time 1 --dir /nonexistent/show"}) {
        const Outcome bad = render(arguments);
        EXPECT_NE(bad.status, 0) << arguments;
        EXPECT_EQ(bad.errorLines.size(), 1u) << arguments;
    }
}

// No output replaces a file the show reads: the archive and the tune where
// the show finds them, or the archive given by --archive, whatever path
// names them. Each is refused with one line, and the input stays as it was.
TEST_F(RenderTool, NoOutputReplacesAnInput) {
    const fs::path show = dir / "show";
    fs::copy_file(show / "ridazu.rar", dir / "my.rar");
    fs::create_directories(dir / "frames");
    fs::copy_file(show / "ridazu.rar", dir / "frames" / "000001.png");
    const struct {
        const char* arguments;  // run in `show`; DIR stands for dir
        const char* input;      // below DIR
    } cases[] = {
        {"--time 1000 --out ridazu.rar", "show/ridazu.rar"},
        {"--time 1000 --out zavora.xm", "show/zavora.xm"},
        {"--time 1000 --out ./../show/zavora.xm", "show/zavora.xm"},
        {"--time 1000 --time 2000 --out . --renderer-file ridazu.rar", "show/ridazu.rar"},
        {"--video ridazu.rar --to 100", "show/ridazu.rar"},
        {"--video zavora.xm --to 100", "show/zavora.xm"},
        {"--archive DIR/my.rar --time 1000 --out DIR/my.rar", "my.rar"},
        {"--archive DIR/my.rar --video DIR/my.rar --to 100", "my.rar"},
        {"--archive DIR/frames/000001.png --frames DIR/frames --force --to 100", "frames/000001.png"},
        {"--dir DIR/show --time 1000 --out DIR/show/ridazu.rar", "show/ridazu.rar"},
    };
    for (const auto& c : cases) {
        std::string arguments = c.arguments;
        for (std::size_t at; (at = arguments.find("DIR")) != std::string::npos;)
            arguments.replace(at, 3, dir.string());
        SCOPED_TRACE(arguments);
        const fs::path input = dir / c.input;
        const std::string before = slurp(input);
        const Outcome outcome = runTool("cd \"" + show.string() + "\" && \"" + VROK_RENDER + "\" --size 32x24 " +
                                            arguments,
                                        dir / "stderr.txt");
        EXPECT_EQ(outcome.status, 1);
        ASSERT_EQ(outcome.errorLines.size(), 1u);
        EXPECT_EQ(outcome.errorLines[0].find("vrok-render: cannot write "), 0u) << outcome.errorLines[0];
        EXPECT_NE(outcome.errorLines[0].find(": it is the input "), std::string::npos) << outcome.errorLines[0];
        EXPECT_EQ(slurp(input), before) << "the input was changed";
    }
}

// Output paths are taken from where the command runs, --dir or not: the
// default still too.
TEST_F(RenderTool, TheDefaultStillGoesWhereTheCommandRuns) {
    fs::create_directories(dir / "here");
    const Outcome outcome = runTool("cd \"" + (dir / "here").string() + "\" && \"" + VROK_RENDER + "\" " +
                                        showDir() + " --time 1000 --size 32x24",
                                    dir / "stderr.txt");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(fs::exists(dir / "here" / "frame.png"));
    EXPECT_FALSE(fs::exists(dir / "show" / "frame.png"));
}

// A run that fails removes the folders it made and left empty; a folder
// that stood before, or that holds what it wrote, stays.
TEST_F(RenderTool, ARefusedRunRemovesTheEmptyFoldersItMade) {
    fs::create_directories(dir / "out");
    const std::string out = (dir / "out").string();
    const struct {
        const char* what;
        std::string command;
    } cases[] = {
        {"a size beyond the GL, frames",
         "\"" + std::string(VROK_RENDER) + "\" " + showDir() + " --frames \"" + out +
             "/new/deeper\" --to 100 --size 8192x8192 --supersample 4"},
        {"a size beyond the GL, stills",
         "\"" + std::string(VROK_RENDER) + "\" " + showDir() + " --time 1 --time 2 --out \"" + out +
             "/new\" --size 8192x8192 --supersample 4"},
        {"an output that is an input",
         "\"" + std::string(VROK_RENDER) + "\" " + showDir() + " --frames \"" + out +
             "/new\" --to 100 --archive \"" + out + "/new/000000.png\""},
        // A file size limit stands in for a full disk, as the export's tests
        // do: the first frame of the real show does not fit.
        {"a full disk", "ulimit -f 64; \"" + std::string(VROK_RENDER) + "\" --dir \"" + VROK_RUN_DIR +
                            "\" --frames \"" + out + "/new\" --from 45000 --to 45100 --size 640x480"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = runTool("sh -c '" + c.command + "'", dir / "stderr.txt");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.errorLines.size(), 1u);
        EXPECT_TRUE(fs::is_directory(dir / "out"));
        EXPECT_TRUE(fs::is_empty(dir / "out")) << "a folder made for the run was left";
    }
}

TEST_F(RenderTool, TheSummaryCountsFramesInWords) {
    for (const auto& [to, line] : {std::pair<const char*, const char*>{"33", "vrok-render: 1 frame in "},
                                   {"66", "vrok-render: 2 frames in "}}) {
        const Outcome outcome = render(showDir() + " --null --size 32x24 --to " + to);
        EXPECT_EQ(outcome.status, 0);
        ASSERT_EQ(outcome.errorLines.size(), 1u);
        EXPECT_EQ(outcome.errorLines[0].find(line), 0u) << outcome.errorLines[0];
    }
}

}  // namespace

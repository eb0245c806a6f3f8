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
        // Two empty results would compare equal, so the first must hold something before the
        // comparison means anything.
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, slurp(dir / "b" / name)) << name;
        Image image;
        ASSERT_TRUE(readPng((dir / "a" / name).string(), image));
        // Equal bytes alone would not show that both runs ignored --size.
        EXPECT_EQ(image.width, 96);
        EXPECT_EQ(image.height, 72);
    }
}

TEST_F(RenderTool, OneTimeGoesToOneFileAndTheTopRowComesFirst) {
    const fs::path out = dir / "title.png";
    ASSERT_EQ(render(showDir() + " --time 3500 --size 64x48 --out \"" + out.string() + "\"").status, 0);
    Image image;
    ASSERT_TRUE(readPng(out.string(), image));
    // The title spans the lower three quarters; above it only glow copies add blue.
    EXPECT_EQ(image.pixel(32, 2)[0], 0);
    // Of 48 rows the top quarter is 0 to 11, so row 2 lies above the title and row 40 inside it.
    // An image stored bottom row first would have title colour at row 2.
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
            Image big, reduced;
            ASSERT_TRUE(readPng((dir / "large" / name).string(), big)) << name;
            ASSERT_TRUE(readPng((dir / "small" / name).string(), reduced)) << name;
            ASSERT_EQ(reduced.width, width);
            ASSERT_EQ(reduced.height, height);
            // Counted instead of asserted per value, so a bad image gives one failure with a total
            // out of 48 x 36 x 3 = 5184 and not thousands of messages.
            int differing = 0;
            bool varied = false;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c) {
                        int sum = 0;
                        for (int dy = 0; dy < n; ++dy)
                            for (int dx = 0; dx < n; ++dx) sum += big.pixel(x * n + dx, y * n + dy)[c];
                        // Adding half the block's area before dividing rounds to nearest: with n =
                        // 3 a sum of 5 gives (5 + 4) / 9 = 1, where plain division gives 0.
                        differing += reduced.pixel(x, y)[c] != (sum + n * n / 2) / (n * n);
                        // In a flat image any block has the right mean, even one taken from the
                        // wrong place, so some pixel must differ from the first.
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

}  // namespace

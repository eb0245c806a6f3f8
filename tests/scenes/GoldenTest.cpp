// Golden frames of the show's own content: vrok-render draws the chosen
// times in one run, exactly as the `golden` target did when it made them,
// and each frame is compared with its golden image under a per-channel
// tolerance with a small share of pixels allowed over it. On failure the
// actual and the difference images are written beside the test output.
#include "tests/support/FrameCompare.h"
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using framecompare::compare;
using framecompare::Comparison;
using framecompare::frameName;
using framecompare::kAllowedShare;
using framecompare::kTolerance;
using framecompare::split;

std::string readText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class GoldenFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        outDir = fs::path(VROK_GOLDEN_OUT);
        fs::remove_all(outDir);
        fs::create_directories(outDir / "actual");
        std::string command = std::string("\"") + VROK_RENDER + "\" --size " + VROK_GOLDEN_SIZE + " --dir \"" +
                              VROK_GOLDEN_SHOW + "\" --out \"" + (outDir / "actual").string() +
                              "\" --renderer-file \"" + (outDir / "renderer.txt").string() + "\"";
        for (const std::string& t : split(VROK_GOLDEN_TIMES)) command += " --time " + t;
        renderStatus = std::system(command.c_str());
    }

    static inline fs::path outDir;
    static inline int renderStatus = -1;
};

TEST_F(GoldenFrames, MatchTheRenderer) {
    ASSERT_EQ(renderStatus, 0) << "vrok-render failed; is the show's content built in " << VROK_GOLDEN_SHOW << "?";
    const fs::path goldenDir(VROK_GOLDEN_DIR);
    const std::string goldenRenderer = readText(goldenDir / "renderer.txt");
    const std::string renderer = readText(outDir / "renderer.txt");
    if (goldenRenderer != renderer)
        std::printf("note: golden frames come from\n%sthis run uses\n%s", goldenRenderer.c_str(), renderer.c_str());

    for (const std::string& t : split(VROK_GOLDEN_TIMES)) {
        const fs::path name = frameName(t);
        picture::Image expected, actual;
        ASSERT_TRUE(picture::readPng((goldenDir / name).string(), expected))
            << "no golden frame " << name << "; run the golden target";
        ASSERT_TRUE(picture::readPng((outDir / "actual" / name).string(), actual)) << name;
        ASSERT_EQ(actual.width, expected.width) << name;
        ASSERT_EQ(actual.height, expected.height) << name;
        const Comparison result = compare(actual, expected);
        const int allowed = static_cast<int>(kAllowedShare * expected.width * expected.height);
        if (result.over > allowed) {
            const fs::path diff = outDir / ("diff-" + name.string());
            EXPECT_TRUE(picture::writePng(diff.string(), result.difference));
            ADD_FAILURE() << "frame at " << t << " ms: " << result.over << " pixels differ by more than " << kTolerance
                          << " (worst " << result.worst << ", " << allowed << " allowed); see "
                          << (outDir / "actual" / name) << " and " << diff;
        }
    }
}

}  // namespace

// Golden frames of the show's own content: vrok-render draws the chosen
// times in one run, exactly as the `golden` target did when it made them,
// and each frame is compared with its golden image under a per-channel
// tolerance with a small share of pixels allowed over it. On failure the
// actual and the difference images are written beside the test output.
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kTolerance = 8;            // per channel, 0..255
constexpr double kAllowedShare = 0.005;  // of the pixels, over the tolerance

std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream stream(list);
    for (std::string item; std::getline(stream, item, ',');) items.push_back(item);
    return items;
}

std::string readText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Comparison {
    int over = 0;   // pixels with a channel beyond the tolerance
    int worst = 0;  // largest channel difference
    picture::Image difference;
};

// The difference image shows each channel's difference four times over.
Comparison compare(const picture::Image& actual, const picture::Image& expected) {
    Comparison result;
    result.difference = expected;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const std::uint8_t* a = actual.pixel(x, y);
            const std::uint8_t* e = expected.pixel(x, y);
            std::uint8_t* d = result.difference.pixel(x, y);
            int largest = 0;
            for (int c = 0; c < 3; ++c) {
                const int delta = std::abs(a[c] - e[c]);
                largest = std::max(largest, delta);
                d[c] = static_cast<std::uint8_t>(std::min(255, delta * 4));
            }
            result.worst = std::max(result.worst, largest);
            result.over += largest > kTolerance;
        }
    return result;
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

    static fs::path frameName(const std::string& t) {
        char name[32];
        std::snprintf(name, sizeof name, "%06lu.png", std::stoul(t));
        return name;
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

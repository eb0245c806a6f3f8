// The golden frames of the show drawn through the fixed-function layer over
// OpenGL ES 2.0 (vrok-render-es, natively on Mesa), at the times and the
// size of tests/scenes, compared with the goldens that desktop OpenGL drew,
// under the same tolerance. The same frames drawn once more with GL_CLAMP
// taken as plain edge clamping show what keeping GL_CLAMP's border blend
// changes: the layer's frames must be at least as close to the goldens.
// On failure the actual and the difference images are written beside the
// test output.
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kTolerance = 8;            // per channel, 0..255, as tests/scenes
constexpr double kAllowedShare = 0.005;  // of the pixels, over the tolerance

std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream stream(list);
    for (std::string item; std::getline(stream, item, ',');) items.push_back(item);
    return items;
}

fs::path frameName(const std::string& t) {
    char name[32];
    std::snprintf(name, sizeof name, "%06lu.png", std::stoul(t));
    return name;
}

struct Comparison {
    int over = 0;        // pixels with a channel beyond the tolerance
    int worst = 0;       // largest channel difference
    int differing = 0;   // pixels that differ at all
    double psnr = 0;     // dB over the three channels; 99 for identical frames
    Image difference;    // each channel's difference four times over
};

Comparison compare(const Image& actual, const Image& expected) {
    Comparison result;
    result.difference = expected;
    double squares = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const std::uint8_t* a = actual.pixel(x, y);
            const std::uint8_t* e = expected.pixel(x, y);
            std::uint8_t* d = result.difference.pixel(x, y);
            int largest = 0;
            for (int c = 0; c < 3; ++c) {
                const int delta = std::abs(a[c] - e[c]);
                largest = std::max(largest, delta);
                squares += delta * delta;
                d[c] = static_cast<std::uint8_t>(std::min(255, delta * 4));
            }
            result.worst = std::max(result.worst, largest);
            result.over += largest > kTolerance;
            result.differing += largest > 0;
        }
    const double mse = squares / (3.0 * expected.width * expected.height);
    result.psnr = mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    return result;
}

int render(const fs::path& out, bool edgeClamp) {
    std::string command = std::string("\"") + VROK_RENDER_ES + "\" --size " + VROK_GOLDEN_SIZE + " --dir \"" +
                          VROK_GOLDEN_SHOW + "\" --out \"" + out.string() + "\"";
    if (edgeClamp) command += " --edge-clamp";
    for (const std::string& t : split(VROK_GOLDEN_TIMES)) command += " --time " + t;
    return std::system(command.c_str());
}

class EsGoldenFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        outDir = fs::path(VROK_ES_GOLDEN_OUT);
        fs::remove_all(outDir);
        fs::create_directories(outDir);
        layerStatus = render(outDir / "actual", false);
        edgeStatus = render(outDir / "edge-clamp", true);
    }

    static bool load(const fs::path& path, const Image& like, Image& image) {
        return readPng(path.string(), image) && image.width == like.width && image.height == like.height;
    }

    static inline fs::path outDir;
    static inline int layerStatus = -1;
    static inline int edgeStatus = -1;
};

TEST_F(EsGoldenFrames, MatchTheDesktopGoldens) {
    ASSERT_EQ(layerStatus, 0) << "vrok-render-es failed; is the show's content built in " << VROK_GOLDEN_SHOW << "?";
    const fs::path goldenDir(VROK_GOLDEN_DIR);
    for (const std::string& t : split(VROK_GOLDEN_TIMES)) {
        const fs::path name = frameName(t);
        Image expected, actual;
        ASSERT_TRUE(readPng((goldenDir / name).string(), expected)) << "no golden frame " << name;
        ASSERT_TRUE(load(outDir / "actual" / name, expected, actual)) << name;
        const Comparison result = compare(actual, expected);
        const int allowed = static_cast<int>(kAllowedShare * expected.width * expected.height);
        std::printf("%s: worst %d, %d pixels differ, %d over %d, PSNR %.1f dB\n", t.c_str(), result.worst,
                    result.differing, result.over, kTolerance, result.psnr);
        if (result.over > allowed) {
            const fs::path diff = outDir / ("diff-" + name.string());
            EXPECT_TRUE(writePng(diff.string(), result.difference));
            ADD_FAILURE() << "frame at " << t << " ms: " << result.over << " pixels differ by more than " << kTolerance
                          << " (worst " << result.worst << ", " << allowed << " allowed); see "
                          << (outDir / "actual" / name) << " and " << diff;
        }
    }
}

// Frame by frame, the border blend never takes a frame further from the
// golden than edge clamping does; the figures say where it shows at all.
TEST_F(EsGoldenFrames, BorderBlendOfClampIsAtLeastAsCloseAsEdgeClamping) {
    ASSERT_EQ(layerStatus, 0);
    ASSERT_EQ(edgeStatus, 0);
    const fs::path goldenDir(VROK_GOLDEN_DIR);
    int framesChanged = 0;
    for (const std::string& t : split(VROK_GOLDEN_TIMES)) {
        const fs::path name = frameName(t);
        Image expected, layer, edge;
        ASSERT_TRUE(readPng((goldenDir / name).string(), expected)) << name;
        ASSERT_TRUE(load(outDir / "actual" / name, expected, layer)) << name;
        ASSERT_TRUE(load(outDir / "edge-clamp" / name, expected, edge)) << name;
        const Comparison kept = compare(layer, expected), naive = compare(edge, expected);
        const Comparison between = compare(edge, layer);
        framesChanged += between.differing > 0;
        std::printf("%s: edge clamping changes %d pixels (worst %d); vs golden: blend %d over, PSNR %.1f dB; "
                    "edge %d over, PSNR %.1f dB\n",
                    t.c_str(), between.differing, between.worst, kept.over, kept.psnr, naive.over, naive.psnr);
        EXPECT_LE(kept.over, naive.over) << "frame at " << t << " ms";
        EXPECT_GE(kept.psnr + 0.05, naive.psnr) << "frame at " << t << " ms";
    }
    std::printf("edge clamping changes %d of %zu frames\n", framesChanged, split(VROK_GOLDEN_TIMES).size());
}

}  // namespace

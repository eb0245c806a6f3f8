// The golden frames of the show drawn through the fixed-function layer over
// OpenGL ES 2.0 (vrok-render-es, natively on Mesa), at the times and the
// size of tests/scenes, compared with the goldens that desktop OpenGL drew,
// under the same tolerance; then a frame of every scene at a large size,
// where textures are magnified, compared with desktop OpenGL drawing it in
// the same build (vrok-render-gl). The same frames drawn once more with
// GL_CLAMP taken as plain edge clamping show what keeping GL_CLAMP's border
// blend changes: the layer's frames must be at least as close to desktop
// OpenGL's. On failure the actual and the difference images are written
// beside the test output.
#include "tests/support/FrameCompare.h"
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using framecompare::compare;
using framecompare::Comparison;
using framecompare::frameName;
using framecompare::kAllowedShare;
using framecompare::kTolerance;
using framecompare::split;

// A frame of every scene and one in a flash, in show order.
const char* const kLargeTimes = "3500,18000,29800,45000,56500,75000,100000,118000";
constexpr const char* kLargeSize = "1024x768";

int render(const char* renderer, const char* size, const char* times, const fs::path& out, bool edgeClamp) {
    std::string command = std::string("\"") + renderer + "\" --size " + size + " --dir \"" + VROK_GOLDEN_SHOW +
                          "\" --out \"" + out.string() + "\"";
    if (edgeClamp) command += " --edge-clamp";
    for (const std::string& t : split(times)) command += " --time " + t;
    return std::system(command.c_str());
}

class EsGoldenFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        outDir = fs::path(VROK_ES_GOLDEN_OUT);
        fs::remove_all(outDir);
        fs::create_directories(outDir);
        layerStatus = render(VROK_RENDER_ES, VROK_GOLDEN_SIZE, VROK_GOLDEN_TIMES, outDir / "actual", false);
        edgeStatus = render(VROK_RENDER_ES, VROK_GOLDEN_SIZE, VROK_GOLDEN_TIMES, outDir / "edge-clamp", true);
        largeStatus = render(VROK_RENDER_GL, kLargeSize, kLargeTimes, outDir / "large-desktop", false) |
                      render(VROK_RENDER_ES, kLargeSize, kLargeTimes, outDir / "large", false) |
                      render(VROK_RENDER_ES, kLargeSize, kLargeTimes, outDir / "large-edge-clamp", true);
    }

    // Each frame of `times` in `actualDir` against the one in `expectedDir`,
    // under the tolerance; a difference image for each frame beyond it.
    static void expectClose(const fs::path& actualDir, const fs::path& expectedDir, const char* times) {
        for (const std::string& t : split(times)) {
            const fs::path name = frameName(t);
            picture::Image expected, actual;
            ASSERT_TRUE(picture::readPng((expectedDir / name).string(), expected)) << "no frame " << expectedDir / name;
            ASSERT_TRUE(load(actualDir / name, expected, actual)) << actualDir / name;
            const Comparison result = compare(actual, expected);
            const int allowed = static_cast<int>(kAllowedShare * expected.width * expected.height);
            std::printf("%s: worst %d, %d pixels differ, %d over %d, PSNR %.1f dB\n", t.c_str(), result.worst,
                        result.differing, result.over, kTolerance, result.psnr);
            if (result.over <= allowed) continue;
            const fs::path diff = actualDir / ("diff-" + name.string());
            EXPECT_TRUE(picture::writePng(diff.string(), result.difference));
            ADD_FAILURE() << "frame at " << t << " ms: " << result.over << " pixels differ by more than " << kTolerance
                          << " (worst " << result.worst << ", " << allowed << " allowed); see " << (actualDir / name)
                          << " and " << diff;
        }
    }

    // Frame by frame, the border blend never takes a frame further from
    // desktop OpenGL than edge clamping does; the figures say where it
    // shows at all.
    static void expectBlendNoWorse(const fs::path& blendDir, const fs::path& edgeDir, const fs::path& expectedDir,
                                   const char* times) {
        int framesChanged = 0, pixelsChanged = 0;
        for (const std::string& t : split(times)) {
            const fs::path name = frameName(t);
            picture::Image expected, blend, edge;
            ASSERT_TRUE(picture::readPng((expectedDir / name).string(), expected)) << name;
            ASSERT_TRUE(load(blendDir / name, expected, blend)) << name;
            ASSERT_TRUE(load(edgeDir / name, expected, edge)) << name;
            const Comparison kept = compare(blend, expected), naive = compare(edge, expected);
            const Comparison between = compare(edge, blend);
            framesChanged += between.differing > 0;
            pixelsChanged += between.differing;
            std::printf(
                "%s: edge clamping changes %d pixels (worst %d); against desktop GL: blend %d over, "
                "PSNR %.2f dB; edge %d over, PSNR %.2f dB\n",
                t.c_str(), between.differing, between.worst, kept.over, kept.psnr, naive.over, naive.psnr);
            EXPECT_LE(kept.over, naive.over) << "frame at " << t << " ms";
            EXPECT_GE(kept.psnr + 0.05, naive.psnr) << "frame at " << t << " ms";
        }
        std::printf("edge clamping changes %d pixels in %d of %zu frames\n", pixelsChanged, framesChanged,
                    split(times).size());
    }

    static bool load(const fs::path& path, const picture::Image& like, picture::Image& image) {
        return picture::readPng(path.string(), image) && image.width == like.width && image.height == like.height;
    }

    static inline fs::path outDir;
    static inline int layerStatus = -1;
    static inline int edgeStatus = -1;
    static inline int largeStatus = -1;
};

TEST_F(EsGoldenFrames, MatchTheDesktopGoldens) {
    ASSERT_EQ(layerStatus, 0) << "vrok-render-es failed; is the show's content built in " << VROK_GOLDEN_SHOW << "?";
    expectClose(outDir / "actual", VROK_GOLDEN_DIR, VROK_GOLDEN_TIMES);
}

// As strict as WebGL 1: a call or format that ES 2.0 lacks fails there.
TEST_F(EsGoldenFrames, RunOnAnEs20Context) {
    ASSERT_EQ(layerStatus, 0);
    std::ifstream file(outDir / "actual" / "renderer.txt");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("over OpenGL ES 2.0 "), std::string::npos) << text;
}

TEST_F(EsGoldenFrames, AtALargeSizeMatchDesktopOpenGL) {
    ASSERT_EQ(largeStatus, 0) << "vrok-render-gl or vrok-render-es failed";
    expectClose(outDir / "large", outDir / "large-desktop", kLargeTimes);
}

TEST_F(EsGoldenFrames, BorderBlendOfClampIsAtLeastAsCloseAsEdgeClamping) {
    ASSERT_EQ(layerStatus, 0);
    ASSERT_EQ(edgeStatus, 0);
    ASSERT_EQ(largeStatus, 0);
    expectBlendNoWorse(outDir / "actual", outDir / "edge-clamp", VROK_GOLDEN_DIR, VROK_GOLDEN_TIMES);
    expectBlendNoWorse(outDir / "large", outDir / "large-edge-clamp", outDir / "large-desktop", kLargeTimes);
}

}  // namespace

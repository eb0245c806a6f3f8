// The whole show from its own content, as a viewer would judge it: vrok-render
// draws one frame inside every scene's window and one at the peak of every
// flash, in the order the show plays them. Peaks must be white, and each
// scene frame must show its content where the scene puts it: it is compared,
// block by block, with the same moment drawn by the content builder's own
// software renderer, which knows nothing of GL.
#include "tools/content/drawing/Text.h"
#include "tools/content/preview/ScenePreviews.h"
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640, kHeight = 480;  // the size of the software previews
constexpr int kBlock = 40;                  // pixels a side of the blocks compared
constexpr int kBlockTolerance = 24;         // per channel, on the block means, 0..255
constexpr double kBlocksAllowedOff = 0.06;  // share of blocks beyond the tolerance

struct SceneMoment {
    std::uint32_t t;
    content::Image (*preview)(const content::AssetSource&, std::uint32_t);
};

const SceneMoment kSceneMoments[] = {
    {3500, content::previewTitle},      {18000, content::previewOrbit},      {35000, content::previewNight},
    {45000, content::previewNight},     {52166, content::previewTunnel},     {56500, content::previewTunnel},
    {60833, content::previewTunnel},    {75000, content::previewCandy},      {80000, content::previewCandy},
    {92000, content::previewGreetings}, {101000, content::previewGreetings}, {110000, content::previewGreetings},
    {118000, content::previewLogo},
};

// The schedule's eight flashes at their peaks (the last one's peak, 122000,
// is where the show stops: its last frame is 121999) and the scenes' own three.
const std::uint32_t kFlashPeaks[] = {50, 7000, 30000, 40000, 50000, 63000, 87000, 96333, 105666, 115000, 121999};

fs::path framePath(std::uint32_t t) {
    char name[32];
    std::snprintf(name, sizeof name, "%06u.png", t);
    return fs::path(VROK_WHOLE_SHOW_OUT) / name;
}

class WholeShow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::remove_all(VROK_WHOLE_SHOW_OUT);
        std::vector<std::uint32_t> times(std::begin(kFlashPeaks), std::end(kFlashPeaks));
        for (const SceneMoment& m : kSceneMoments) times.push_back(m.t);
        std::sort(times.begin(), times.end());
        std::string command = std::string("\"") + VROK_RENDER + "\" --size " + std::to_string(kWidth) + "x" +
                              std::to_string(kHeight) + " --dir \"" + VROK_GOLDEN_SHOW + "\" --out \"" +
                              VROK_WHOLE_SHOW_OUT + "\"";
        for (const std::uint32_t t : times) command += " --time " + std::to_string(t);
        renderStatus = std::system(command.c_str());
    }

    static picture::Image frame(std::uint32_t t) {
        picture::Image image;
        EXPECT_TRUE(picture::readPng(framePath(t).string(), image)) << framePath(t);
        return image;
    }

    static inline int renderStatus = -1;
};

// Mean of one channel over a block of an 8-bit frame, and of the preview.
double blockMean(const picture::Image& image, int bx, int by, int c) {
    double sum = 0;
    for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
        for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) sum += image.pixel(x, y)[c];
    return sum / (kBlock * kBlock);
}

double blockMean(const content::Image& image, int bx, int by, int c) {
    const std::vector<float>& channel = image.channel(c);
    double sum = 0;
    for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
        for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x)
            sum += std::clamp(channel[static_cast<std::size_t>(y) * kWidth + x], 0.0f, 1.0f) * 255.0;
    return sum / (kBlock * kBlock);
}

// Standard deviation of the brightness: a frame drawn empty by mistake is flat.
double brightnessSpread(const picture::Image& image) {
    double sum = 0, squares = 0;
    const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = (image.rgb[i * 3] + image.rgb[i * 3 + 1] + image.rgb[i * 3 + 2]) / 3.0;
        sum += v;
        squares += v * v;
    }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

TEST_F(WholeShow, EveryFlashPeaksWhite) {
    ASSERT_EQ(renderStatus, 0);
    for (const std::uint32_t t : kFlashPeaks) {
        const picture::Image image = frame(t);
        ASSERT_EQ(image.width, kWidth);
        std::size_t white = 0;
        for (std::size_t i = 0; i < image.rgb.size(); i += 3)
            white += std::min({image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]}) >= 250;
        EXPECT_GE(white, image.rgb.size() / 3 * 999 / 1000) << "peak at " << t << " ms";
    }
}

TEST_F(WholeShow, EverySceneShowsItsContentWhereItsSceneDrawsIt) {
    ASSERT_EQ(renderStatus, 0);
    std::string missing;
    ASSERT_TRUE(content::fontsAvailable(missing)) << missing;
    content::AssetCache cache;
    const content::AssetSource assets = cache.source();
    const int blocksX = kWidth / kBlock, blocksY = kHeight / kBlock;
    for (const SceneMoment& m : kSceneMoments) {
        const picture::Image image = frame(m.t);
        ASSERT_EQ(image.width, kWidth);
        EXPECT_GT(brightnessSpread(image), 12.0) << "a flat frame at " << m.t << " ms";
        const content::Image expected = m.preview(assets, m.t);
        int off = 0;
        double worst = 0;
        for (int by = 0; by < blocksY; ++by)
            for (int bx = 0; bx < blocksX; ++bx) {
                double largest = 0;
                for (int c = 0; c < 3; ++c)
                    largest = std::max(largest, std::abs(blockMean(image, bx, by, c) - blockMean(expected, bx, by, c)));
                worst = std::max(worst, largest);
                off += largest > kBlockTolerance;
            }
        std::printf("%6u ms: %d of %d blocks off, worst %.1f\n", m.t, off, blocksX * blocksY, worst);
        EXPECT_LE(off, static_cast<int>(kBlocksAllowedOff * blocksX * blocksY))
            << m.t << " ms differs from the software preview; see " << framePath(m.t);
    }
}

}  // namespace

// The program's icons: one drawing at every size the desktop looks for, and
// the SVG the same picture as the pixels, as librsvg draws it. The build's
// icon folder holds them where the hicolor theme wants them.
#include "tools/content/images/Images.h"
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The icon over a plain backdrop, as 8-bit RGB: how a desktop shows it.
picture::Image overBackdrop(const content::Image& icon, const content::Rgb& backdrop) {
    picture::Image out;
    out.width = icon.width();
    out.height = icon.height();
    // The cast comes first so that the whole product is computed in size_t, not int; three bytes
    // per pixel, no row padding.
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const float a = content::clamp01(icon.alpha(x, y));
            const content::Rgb c = content::mix(backdrop, icon.rgb(x, y), a);
            std::uint8_t* p = out.pixel(x, y);
            // Clamping before scaling keeps the product within 0 to 255, so the narrowing cast
            // cannot wrap; lround picks the nearest level, 0.5 giving 127.5 and then 128.
            p[0] = static_cast<std::uint8_t>(std::lround(content::clamp01(c.r) * 255.0f));
            p[1] = static_cast<std::uint8_t>(std::lround(content::clamp01(c.g) * 255.0f));
            p[2] = static_cast<std::uint8_t>(std::lround(content::clamp01(c.b) * 255.0f));
        }
    }
    return out;
}

// Each `factor` x `factor` block's mean.
picture::Image shrunk(const picture::Image& big, int factor) {
    picture::Image out;
    // Integer division drops leftover columns and rows, so `factor` should divide the size
    // exactly, as 256 / 64 = 4 does.
    out.width = big.width / factor;
    out.height = big.height / factor;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < factor; ++j)
                    for (int i = 0; i < factor; ++i) sum += big.pixel(x * factor + i, y * factor + j)[c];
                // Adding half the divisor rounds to nearest: for factor 2, a sum of 10 gives (10 +
                // 2) / 4 = 3, where plain division would give 2.
                out.pixel(x, y)[c] = static_cast<std::uint8_t>((sum + factor * factor / 2) / (factor * factor));
            }
    return out;
}

// The share of pixels with a channel more than `tolerance` apart.
double shareOver(const picture::Image& a, const picture::Image& b, int tolerance) {
    // A size mismatch counts as wholly different, which fails every limit used below and keeps the
    // loops from reading outside the smaller picture.
    if (a.width != b.width || a.height != b.height) return 1.0;
    int over = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]));
            // A pixel counts once however many of its channels differ, and a difference of exactly
            // `tolerance` still passes.
            over += worst > tolerance;
        }
    return static_cast<double>(over) / (a.width * a.height);
}

// The SVG test picks from these by index, so their order and values must match its "#ffffff" and
// "#202020".
constexpr content::Rgb kBackdrops[] = {content::hex(0xFFFFFF), content::hex(0x202020)};

TEST(IconContent, EverySizeIsTheSameDrawingWithAClearSurround) {
    for (const int edge : {48, 64, 128, 256}) {
        SCOPED_TRACE(std::to_string(edge) + " px");
        const content::Image icon = content::makeIcon(edge);
        ASSERT_EQ(icon.width(), edge);
        ASSERT_EQ(icon.height(), edge);
        EXPECT_EQ(icon.alpha(0, 0), 0.0f) << "the corner is clear";
        EXPECT_EQ(icon.alpha(edge / 2, edge / 2), 1.0f) << "the middle is opaque";
        // The row scales with the icon: 4 at 256 pixels, 1 at 64, and the top row itself at 48,
        // where 48 / 64 is 0.
        EXPECT_EQ(icon.alpha(edge / 2, edge / 64), 0.0f) << "a margin above the tile";
        // The 256-pixel icon shrunk is the same picture: only the edges'
        // anti-aliasing may differ. (48 pixels is no whole part of 256: the
        // SVG's test below draws it.)
        if (256 % edge != 0) continue;
        for (const content::Rgb& backdrop : kBackdrops) {
            const picture::Image small = overBackdrop(icon, backdrop);
            // Blending comes before shrinking, so plain channel means are enough and alpha needs
            // no weighting. At 256 the factor is 1 and the icon meets itself.
            const picture::Image reference = shrunk(overBackdrop(content::makeIcon(256), backdrop), 256 / edge);
            // At 64 pixels, 1 % of 4096 lets 40 pixels differ by more than 16 levels.
            EXPECT_LE(shareOver(small, reference, 16), 0.01);
        }
    }
}

// The shell's exit status is the answer; a shell that cannot be started also counts as a missing
// program.
bool onPath(const char* program) {
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(IconContent, TheScalableIconShowsWhatThePixelsShow) {
    if (!onPath("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is missing (scripts/install-deps.sh installs librsvg2-bin)";
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path folder = fs::path(::testing::TempDir()) / ("icon-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The unnamed stream is destroyed at the end of this statement, so the SVG is flushed and
    // closed before the converter opens it.
    std::ofstream(folder / "vrok.svg") << content::iconSvg();
    for (const int edge : {48, 256}) {
        for (const char* backdrop : {"#ffffff", "#202020"}) {
            SCOPED_TRACE(std::to_string(edge) + " px on " + backdrop);
            const fs::path png = folder / "drawn.png";
            // The quotes matter for the backdrop: a bare word starting with # would begin a shell
            // comment and cut off the rest of the command.
            const std::string command = "rsvg-convert -w " + std::to_string(edge) + " -h " + std::to_string(edge) +
                                        " -b '" + backdrop + "' -o '" + png.string() + "' '" +
                                        (folder / "vrok.svg").string() + "'";
            // Each round writes the same drawn.png, so a failed conversion must stop here or the
            // previous round's picture would be compared.
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            picture::Image drawn;
            ASSERT_TRUE(picture::readPng(png.string(), drawn));
            const content::Rgb under = backdrop[1] == 'f' ? kBackdrops[0] : kBackdrops[1];
            // Two different renderers are compared here, so the limits are looser than between
            // sizes: at 48 pixels, 3 % of 2304 allows 69 pixels.
            EXPECT_LE(shareOver(drawn, overBackdrop(content::makeIcon(edge), under), 24), 0.03);
        }
    }
    fs::remove_all(folder);
}

TEST(IconContent, TheBuildHoldsEverySizeWhereTheIconThemeLooks) {
    for (const int edge : {48, 64, 128, 256}) {
        const std::string size = std::to_string(edge) + "x" + std::to_string(edge);
        picture::Image icon;
        ASSERT_TRUE(picture::readPng((fs::path(VROK_ICON_DIR) / size / "apps" / "vrok.png").string(), icon)) << size;
        EXPECT_EQ(icon.width, edge);
        EXPECT_EQ(icon.height, edge);
    }
    std::ifstream svg(fs::path(VROK_ICON_DIR) / "scalable" / "apps" / "vrok.svg");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. A file that cannot be opened reads as empty text.
    const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, content::iconSvg());
}

}  // namespace

// The pictures: sizes, orientation, edges where the black clamp border
// shows, seams of the pictures that wrap or repeat, and the alpha picture.
#include "ContentFixture.h"

#include "assets/ShowMembers.h"
#include "tools/content/images/Images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct RawView {
    const std::vector<std::uint8_t>* data;
    int edge, components;
    // Row 0 is the first row of the file: the picture's bottom (t = 0).
    int at(int x, int row, int c) const { return (*data)[(static_cast<std::size_t>(row) * edge + x) * components + c]; }
    int brightest(int x, int row) const { return std::max({at(x, row, 0), at(x, row, 1), at(x, row, 2)}); }
};

RawView view(const char* name) {
    const ShowMember* m = findShowMember(name);
    return {memberData(name), m ? m->edge : 0, m ? m->components : 0};
}

TEST(ImageContent, EveryPictureHasTheSizeItsSceneReads) {
    ASSERT_TRUE(builtContent().error.empty()) << builtContent().error;
    for (const ShowMember& m : kShowMembers) {
        if (!m.isImage()) continue;
        const std::vector<std::uint8_t>* data = memberData(m.name);
        ASSERT_NE(data, nullptr) << m.name;
        EXPECT_EQ(data->size(), m.bytesNeeded()) << m.name;
        const content::ImageAsset* asset = content::findImageAsset(m.name);
        ASSERT_NE(asset, nullptr) << m.name;
        EXPECT_EQ(asset->edge, m.edge) << m.name;
        EXPECT_EQ(asset->components, m.components) << m.name;
    }
}

// Pictures drawn as quads whose edges show on screen: the outermost ring of
// texels must be dark, or the black border of GL_CLAMP draws a line.
TEST(ImageContent, QuadPicturesAreDarkAtTheirEdges) {
    const struct {
        const char* name;
        int limit;
    } cases[] = {{"loading.raw", 8},       {"texture_titre.raw", 0}, {"texture_titre_glow.raw", 0},
                 {"credit_tibon.raw", 0},  {"credit_famoq.raw", 0},  {"credit_ruzel.raw", 0},
                 {"texture_logo.raw", 8},  {"texte.raw", 8},         {"texture_fond_greets.raw", 8},
                 {"texture_envmap.raw", 0}};
    for (const auto& c : cases) {
        const RawView v = view(c.name);
        ASSERT_NE(v.data, nullptr) << c.name;
        int worst = 0;
        for (int i = 0; i < v.edge; ++i) {
            worst = std::max(
                {worst, v.brightest(i, 0), v.brightest(i, v.edge - 1), v.brightest(0, i), v.brightest(v.edge - 1, i)});
        }
        EXPECT_LE(worst, c.limit) << c.name;
    }
}

TEST(ImageContent, TitleLetteringIsInTheUpperPartOfThePicture) {
    // The file's first rows are the bottom of the picture, drawn below the screen.
    const RawView v = view("texture_titre.raw");
    int bottomBright = 0, topBright = 0;
    for (int x = 0; x < v.edge; ++x) {
        for (int row = 0; row < 64; ++row) bottomBright = std::max(bottomBright, v.brightest(x, row));
        for (int row = 300; row < 500; ++row) topBright = std::max(topBright, v.brightest(x, row));
    }
    EXPECT_EQ(bottomBright, 0);
    EXPECT_GT(topBright, 200);
}

TEST(ImageContent, GlowStaysDimForItsTenAdditions) {
    const RawView v = view("texture_titre_glow.raw");
    int top = 0;
    for (int row = 0; row < v.edge; ++row) {
        for (int x = 0; x < v.edge; ++x) top = std::max(top, v.brightest(x, row));
    }
    EXPECT_GT(top, 5);
    EXPECT_LE(top, 40);
}

TEST(ImageContent, CreditsLetTheSceneThroughAroundTheLettering) {
    for (const char* name : {"credit_tibon.raw", "credit_famoq.raw", "credit_ruzel.raw"}) {
        const RawView v = view(name);
        std::size_t black = 0, white = 0;
        for (int row = 0; row < v.edge; ++row) {
            for (int x = 0; x < v.edge; ++x) {
                black += v.brightest(x, row) == 0;
                white += v.brightest(x, row) > 230;
            }
        }
        const double total = static_cast<double>(v.edge) * v.edge;
        EXPECT_GT(static_cast<double>(black) / total, 0.7) << name;
        EXPECT_GT(white, 2000u) << name;
    }
}

// Pictures that wrap (planets around their sphere) or repeat (sky, tunnel):
// the first and last columns are the same line on the mesh.
TEST(ImageContent, WrappingPicturesMatchAcrossTheirSeams) {
    const struct {
        const char* name;
        bool rowsToo;
    } cases[] = {{"texture_planete_p.raw", false},
                 {"texture_planete_v.raw", false},
                 {"texture_planete_c.raw", false},
                 {"texture_nuit.raw", true},
                 {"texture_tunnel.raw", true}};
    for (const auto& c : cases) {
        const RawView v = view(c.name);
        int worst = 0;
        for (int i = 0; i < v.edge; ++i) {
            for (int ch = 0; ch < 3; ++ch) {
                worst = std::max(worst, std::abs(v.at(0, i, ch) - v.at(v.edge - 1, i, ch)));
                if (c.rowsToo) worst = std::max(worst, std::abs(v.at(i, 0, ch) - v.at(i, v.edge - 1, ch)));
            }
        }
        EXPECT_LE(worst, 2) << c.name;
    }
}

// The sky's cube shows the tile on its six faces turned different ways, so
// next to its edges the tile must look the same after a quarter turn: then
// any edge continues into any other.
TEST(ImageContent, SkyTileLooksTheSameQuarterTurnedNearItsEdges) {
    const RawView v = view("texture_nuit.raw");
    const int last = v.edge - 1;
    int worst = 0;
    for (int row = 0; row < v.edge; ++row) {
        for (int x = 0; x < v.edge; ++x) {
            if (std::min({x, row, last - x, last - row}) >= 3) continue;
            for (int ch = 0; ch < 3; ++ch)
                worst = std::max(worst, std::abs(v.at(x, row, ch) - v.at(last - row, x, ch)));
        }
    }
    EXPECT_LE(worst, 2);
}

TEST(ImageContent, CharacterIsOpaqueInsideTheVisiblePartAndClearAroundIt) {
    const RawView v = view("tivali.raw");
    ASSERT_EQ(v.components, 4);
    std::size_t opaque = 0;
    int rightmost = 0;
    for (int row = 0; row < v.edge; ++row) {
        for (int x = 0; x < v.edge; ++x) {
            if (v.at(x, row, 3) > 0) rightmost = std::max(rightmost, x);
            opaque += v.at(x, row, 3) == 255;
        }
    }
    // The scene shows the picture's columns up to about 57 % of its width.
    EXPECT_LT(rightmost, 292);
    EXPECT_GT(opaque, 40000u);
    EXPECT_EQ(v.at(0, v.edge - 1, 3), 0);
    EXPECT_EQ(v.at(v.edge - 1, v.edge - 1, 3), 0);
}

}  // namespace

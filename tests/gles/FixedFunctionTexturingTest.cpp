// Texturing through the fixed-function layer, drawn on ES and read back:
// the environments of both units, GL_CLAMP's border blend against a
// reference of GL 1.1's filtering, eye-linear generation, and the internal
// formats 3 and 4.
#include "tests/gles/LayerFixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

// Each test loops over a table of cases: it sets texture state, draws one quad into the 32 x 32
// picture, reads it back and compares pixels with colours worked out on the CPU. The fixture gives
// each test its own context, but the cases within a test share one, so state a case doesn't set
// carries over from the case before. setUpUnit turns a UnitSetup into GL state for the environment
// test. For the wrap modes, distinctTexels makes the image, and linearTaps or nearestTap choose
// the texels from which the expected pixel is computed.
struct UnitSetup {
    bool on = false;
    GLenum env = GL_MODULATE;
    GLenum combine = 0;  // GL_COMBINE_RGB_ARB when env is GL_COMBINE_ARB
    int components = 3;
    Rgba texel{};
    bool defined = true;  // false: the texture never gets an image
};

// Leaves `unit` as the active unit, whether on or off. Switching a unit off only disables
// texturing there; its binding and environment stay as they were.
void setUpUnit(int unit, const UnitSetup& u) {
    glActiveTextureARB(unit == 0 ? GL_TEXTURE0_ARB : GL_TEXTURE1_ARB);
    if (!u.on) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    std::vector<std::uint8_t> texels;
    // All four texels are the same, so the result depends on the environment alone and not on
    // coordinates or filtering. With 3 components the texel's fourth value is not uploaded.
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < u.components; ++c) texels.push_back(static_cast<std::uint8_t>(u.texel[c]));
    if (u.defined) {
        // An RGB row here is 6 bytes, packed without gaps. With an alignment of 4 GL would step 8
        // bytes per row and read past the 12 bytes supplied.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        LayerTest::makeTexture(u.components, u.components == 3 ? GL_RGB : GL_RGBA, 2, 2, texels);
    } else {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(u.env));
    if (u.combine != 0) glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, static_cast<GLfloat>(u.combine));
}

using TexturingTest = LayerTest;

// Expected colours follow the environment's formula on a 0..255 scale. For decal, red is 0 * (1 -
// 128/255) + 200 * 128/255, about 100, blue is 255 * 127/255 = 127, and alpha stays the colour's,
// 0.25 * 255, about 64.
TEST_F(TexturingTest, EnvironmentsOfBothUnitsGiveGLsColours) {
    struct Case {
        const char* what;
        float color[4];
        UnitSetup unit0, unit1;
        Rgba expected;
    };
    const Case cases[] = {
        {"modulate", {0.5f, 1, 1, 1}, {true, GL_MODULATE, 0, 3, {200, 100, 50, 0}}, {}, {100, 100, 50, 255}},
        {"replace without alpha keeps the colour's alpha", {0, 0, 0, 0.5f}, {true, GL_REPLACE, 0, 3, {200, 100, 50, 0}},
         {}, {200, 100, 50, 128}},
        {"replace with alpha", {0, 0, 0, 0.5f}, {true, GL_REPLACE, 0, 4, {200, 100, 50, 64}}, {}, {200, 100, 50, 64}},
        {"decal", {0, 0, 1, 0.25f}, {true, GL_DECAL, 0, 4, {200, 0, 0, 128}}, {}, {100, 0, 127, 64}},
        {"add", {0.5f, 0.5f, 0.5f, 1}, {true, GL_ADD, 0, 3, {100, 100, 100, 0}}, {}, {228, 228, 228, 255}},
        {"add saturates", {1, 1, 1, 1}, {true, GL_ADD, 0, 3, {200, 200, 200, 0}}, {}, {255, 255, 255, 255}},
        {"combine replace: the texel, alpha modulated", {1, 1, 1, 0.5f},
         {true, GL_COMBINE_ARB, GL_REPLACE, 4, {10, 20, 30, 100}}, {}, {10, 20, 30, 50}},
        {"combine modulate", {0.5f, 0.5f, 0.5f, 1}, {true, GL_COMBINE_ARB, GL_MODULATE, 3, {200, 100, 50, 0}}, {},
         {100, 50, 25, 255}},
        {"combine add on unit 1 over unit 0", {1, 1, 1, 1}, {true, GL_COMBINE_ARB, GL_REPLACE, 3, {100, 0, 50, 0}},
         {true, GL_COMBINE_ARB, GL_ADD, 3, {50, 60, 250, 0}}, {150, 60, 255, 255}},
        {"unit 1 alone adds to the colour", {0.2f, 0.2f, 0.2f, 1}, {},
         {true, GL_COMBINE_ARB, GL_ADD, 3, {50, 50, 50, 0}}, {101, 101, 101, 255}},
        {"a texture without an image: as if off", {0.2f, 0.4f, 0.6f, 1},
         {true, GL_MODULATE, 0, 3, {0, 0, 0, 0}, false}, {}, {51, 102, 153, 255}},
        {"both units off: the colour", {1, 0, 0.5f, 1}, {}, {}, {255, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // Both units are set in every case, the unused one to off, so that a texture left enabled
        // by an earlier case can't take part.
        setUpUnit(1, c.unit1);
        setUpUnit(0, c.unit0);
        glColor4f(c.color[0], c.color[1], c.color[2], c.color[3]);
        drawFullQuad();
        // The quad has one colour throughout, so a single pixel from the middle is enough.
        const Rgba got = pixelAt(readPicture(), kSize / 2, kSize / 2);
        // One step of tolerance covers rounding: a colour of 0.5 is 127.5 on this scale, which may
        // be stored as 127 or 128.
        EXPECT_TRUE(near(got, c.expected, 1)) << c.what << ": " << got << ", expected " << c.expected;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
}

// GL 1.1's filtering of one axis: the texel indices and weights of `s`.
struct Taps {
    int i0, i1;
    float weight1;
};

// Texel centres lie at half units, hence the 0.5. With n = 4 and s = 0, u is -0.5, giving texels
// -1 and 0 with weight 0.5 each: under GL_CLAMP, half border and half edge texel.
Taps linearTaps(float s, int n, GLint wrap) {
    // Clamping the coordinate first keeps the indices within -1..n, so the border's share never
    // exceeds one half on an axis.
    if (wrap == GL_CLAMP) s = std::fmin(std::fmax(s, 0.0f), 1.0f);
    const float u = s * n - 0.5f;
    const float floorU = std::floor(u);
    Taps t{static_cast<int>(floorU), static_cast<int>(floorU) + 1, u - floorU};
    if (wrap == GL_REPEAT) {
        // The remainder in C++ keeps the sign of the dividend, so n is added before the second
        // one: for n = 4, -1 becomes 3.
        t.i0 = ((t.i0 % n) + n) % n;
        t.i1 = ((t.i1 % n) + n) % n;
    } else if (wrap == GL_CLAMP_TO_EDGE) {
        // Beyond the edge both indices end on the same texel, which makes the weight irrelevant: s
        // = -0.25 with n = 4 gives -2 and -1, both clamped to 0.
        t.i0 = std::min(std::max(t.i0, 0), n - 1);
        t.i1 = std::min(std::max(t.i1, 0), n - 1);
    }
    return t;  // GL_CLAMP: indices outside 0..n-1 are the border
}

// Clamped indices stay inside the image, so GL_CLAMP gets no border here: s = 1 with n = 4 gives
// index 4, which becomes 3.
int nearestTap(float s, int n, GLint wrap) {
    const int i = static_cast<int>(std::floor(s * n));
    if (wrap == GL_REPEAT) return ((i % n) + n) % n;
    return std::min(std::max(i, 0), n - 1);
}

struct Texels {
    int width, height;
    std::vector<std::uint8_t> rgba;

    Rgba at(int i, int j) const {
        if (i < 0 || j < 0 || i >= width || j >= height) return {0, 0, 0, 0};  // the border: transparent black
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(j) * width + i) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Red depends on the column alone and green on the row alone, so a wrong texel shows which axis
// went wrong. The formulas stay within 0..255 for the 4 x 4 and 3 x 6 images used; much larger
// sizes would wrap in the cast to a byte.
Texels distinctTexels(int width, int height) {
    Texels t{width, height, {}};
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            for (int v : {20 + 230 * i / width, 20 + 230 * j / height, 10 + 25 * (i + j), 255 - 10 * i - 20 * j})
                t.rgba.push_back(static_cast<std::uint8_t>(v));
    return t;
}

// Where `s` lies within half a texel of a seam of a repeated texture.
bool nearSeam(float s, int n) {
    // u is the position within one repeat, 0..n. In the first and last half texel the linear
    // filter mixes the last texel with the first.
    const float u = (s - std::floor(s)) * n;
    return u < 0.5f || u > n - 0.5f;
}

TEST_F(TexturingTest, WrapModesFilterAsGLDoes) {
    struct Case {
        const char* what;
        int width, height;
        GLint wrap, filter;
        bool skipSeams;  // edge clamping stands in for the filter across a seam
    };
    const Case cases[] = {
        {"GL_CLAMP, linear: the border blends in", 4, 4, GL_CLAMP, GL_LINEAR, false},
        {"GL_CLAMP, nearest: no border", 4, 4, GL_CLAMP, GL_NEAREST, false},
        {"edge clamping", 4, 4, GL_CLAMP_TO_EDGE, GL_LINEAR, false},
        {"repeat", 4, 4, GL_REPEAT, GL_LINEAR, false},
        {"repeat of a size that is no power of two, nearest", 3, 6, GL_REPEAT, GL_NEAREST, false},
        {"repeat of a size that is no power of two, linear", 3, 6, GL_REPEAT, GL_LINEAR, true},
        {"GL_CLAMP of a size that is no power of two", 3, 6, GL_CLAMP, GL_LINEAR, false},
    };
    // Pixel centres map to coordinates from -0.25 to 1.25 on both axes.
    const auto coordinate = [](int pixel) { return -0.25f + 1.5f * (pixel + 0.5f) / kSize; };
    for (const Case& c : cases) {
        const Texels texels = distinctTexels(c.width, c.height);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        makeTexture(4, GL_RGBA, c.width, c.height, texels.rgba, c.wrap, c.filter);
        glEnable(GL_TEXTURE_2D);
        // Replacing with an RGBA texture passes all four channels through unchanged, so the
        // picture holds the filter's own output, alpha included.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_REPLACE));
        glClear(GL_COLOR_BUFFER_BIT);
        // These texture coordinates must span the same range as `coordinate`, or the reference is
        // evaluated at other places than the pixels drawn.
        drawQuad(-1, -1, 1, 1, -0.25f, -0.25f, 1.25f, 1.25f);
        const std::vector<std::uint8_t> picture = readPicture();
        int worst = 0, compared = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float s = coordinate(x), t = coordinate(y);
                if (c.skipSeams && (nearSeam(s, c.width) || nearSeam(t, c.height))) continue;
                Rgba expected{};
                if (c.filter == GL_NEAREST) {
                    expected = texels.at(nearestTap(s, c.width, c.wrap), nearestTap(t, c.height, c.wrap));
                } else {
                    // Each of the four texels weighs the product of its two axis weights. At pixel
                    // (0, 0) under linear GL_CLAMP both coordinates clamp to 0, so texel (0, 0)
                    // counts a quarter and the border the rest: 20, 20, 10, 255 becomes 5, 5, 3,
                    // 64.
                    const Taps a = linearTaps(s, c.width, c.wrap), b = linearTaps(t, c.height, c.wrap);
                    for (int k = 0; k < 4; ++k)
                        expected[k] = static_cast<int>(std::lround(
                            (1 - a.weight1) * (1 - b.weight1) * texels.at(a.i0, b.i0)[k] +
                            a.weight1 * (1 - b.weight1) * texels.at(a.i1, b.i0)[k] +
                            (1 - a.weight1) * b.weight1 * texels.at(a.i0, b.i1)[k] +
                            a.weight1 * b.weight1 * texels.at(a.i1, b.i1)[k]));
                }
                const Rgba got = pixelAt(picture, x, y);
                for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(got[k] - expected[k]));
                ++compared;
                EXPECT_TRUE(near(got, expected, 2)) << c.what << " at (" << x << ", " << y << "): " << got
                                                    << ", expected " << expected;
            }
        std::printf("%s: %d pixels, worst difference %d\n", c.what, compared, worst);
    }
}

// s and t are the eye-space x and y: the texture stays with the view while
// the object moves, and the texture matrix of unit 1 moves it.
TEST_F(TexturingTest, EyeLinearGenerationFollowsTheEyeAndTheTextureMatrix) {
    // 2 x 2 texels: red, green / blue, white; repeated, nearest.
    const std::vector<std::uint8_t> texels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    makeTexture(3, GL_RGB, 2, 2, texels);
    // Generation is enabled per unit, so this must come while unit 1 is active. drawQuad also
    // sends explicit coordinates to unit 1, which the generated s and t have to override.
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_ARB));
    glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, static_cast<GLfloat>(GL_REPLACE));
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, static_cast<GLfloat>(GL_EYE_LINEAR));
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, static_cast<GLfloat>(GL_EYE_LINEAR));
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);

    struct Case {
        const char* what;
        std::function<void()> place;
        float shiftS;  // the texture matrix of unit 1 moves s by this much
    };
    const Case cases[] = {
        {"at the origin", [] {}, 0},
        {"moved: the texture stays", [] { glTranslatef(0.5f, 0.25f, 0); }, 0},
        {"texture matrix of unit 1", [] {}, 0.5f},
    };
    // Each texel spans 0.5 in s and t, repeating every 1. For s = -0.25 the floor of -0.5 is -1,
    // which wraps to column 1.
    const auto expectedAt = [](float s, float t) {
        const int i = ((static_cast<int>(std::floor(s * 2)) % 2) + 2) % 2;
        const int j = ((static_cast<int>(std::floor(t * 2)) % 2) + 2) % 2;
        const Rgba colours[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 255, 255}}};
        return colours[j][i];
    };
    for (const Case& c : cases) {
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glTranslatef(c.shiftS, 0, 0);
        // Back to the modelview matrix before place() runs, since its translation must move the
        // object and not the texture.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        c.place();
        glClear(GL_COLOR_BUFFER_BIT);
        // Black makes a missing texture visible, and the alpha of 1 accounts for the 255 in the
        // expected colours.
        glColor4f(0, 0, 0, 1);
        // Larger than the view, so that the quad still covers every pixel after the move by 0.5
        // and 0.25.
        drawQuad(-2, -2, 2, 2);
        const std::vector<std::uint8_t> picture = readPicture();
        // Texel borders fall on pixel edges 0, 8, 16 and 24. The sampled centres, 2.5, 6.5, 10.5
        // and so on, stay at least 1.5 pixels away, which allows an exact comparison.
        for (int y = 2; y < kSize; y += 4)
            for (int x = 2; x < kSize; x += 4) {
                const float eyeX = -1 + 2 * (x + 0.5f) / kSize, eyeY = -1 + 2 * (y + 0.5f) / kSize;
                const Rgba expected = expectedAt(eyeX + c.shiftS, eyeY);
                EXPECT_EQ(pixelAt(picture, x, y), expected) << c.what << " at (" << x << ", " << y << ")";
            }
    }
}

// ES knows no internal formats 3 and 4: they are GL_RGB and GL_RGBA, with
// the data converted where its format differs, rows aligned as unpacking says.
TEST_F(TexturingTest, InternalFormatsThreeAndFourKeepTheirTexels) {
    struct Case {
        const char* what;
        GLint internalFormat;
        GLenum format;
        int alignment;
        std::vector<std::uint8_t> texels;  // 2 x 2
        Rgba expected;
    };
    const Case cases[] = {
        {"3 from RGB", 3, GL_RGB, 1, {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30}, {10, 20, 30, 255}},
        {"4 from RGBA", 4, GL_RGBA, 4,
         {10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40}, {10, 20, 30, 40}},
        {"3 from RGBA: alpha dropped", 3, GL_RGBA, 4,
         {10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40}, {10, 20, 30, 255}},
        {"4 from RGB, rows of 6 bytes padded to 8", 4, GL_RGB, 4,
         {10, 20, 30, 10, 20, 30, 99, 99, 10, 20, 30, 10, 20, 30, 99, 99}, {10, 20, 30, 255}},
        {"GL_RGB8 from RGB", GL_RGB8, GL_RGB, 1, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}, {1, 2, 3, 255}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> texels = c.texels;
        // The cases hold at most 16 bytes; the zeros behind them give room should the upload step
        // too far, and would show as a wrong colour.
        texels.resize(32, 0);
        // Must precede makeTexture, as the alignment is read during upload. In the padded case,
        // ignoring it would start the second row at the filler bytes 99, 99.
        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
        glActiveTextureARB(GL_TEXTURE0_ARB);
        makeTexture(c.internalFormat, c.format, 2, 2, texels);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        glEnable(GL_TEXTURE_2D);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_ARB));
        glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, static_cast<GLfloat>(GL_REPLACE));
        // White with full alpha leaves the texel's alpha unchanged when the two are multiplied: 40
        // stays 40, and a texture without alpha gives 255.
        glColor4f(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawFullQuad();
        const std::vector<std::uint8_t> picture = readPicture();
        // These points fall in the lower left, lower right and upper left texels, so an error in
        // either the column or the row step shows.
        for (const auto& [x, y] : {std::pair{4, 4}, std::pair{kSize - 4, 4}, std::pair{4, kSize - 4}})
            EXPECT_EQ(pixelAt(picture, x, y), c.expected) << c.what << " at (" << x << ", " << y << ")";
    }
}

}  // namespace

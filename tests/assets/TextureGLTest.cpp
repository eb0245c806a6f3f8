/*
 * Checks Texture against a live GL context by making a call and then reading the driver's state
 * back through small query helpers. The tests cover the copy made at construction, the level and
 * parameters defined by upload, which texel lies at the coordinate origin, and the state left by
 * the bind calls. GL answers for whatever is current, so the order of calls matters: level and
 * wrap queries describe the texture bound last, while enable, generation and environment queries
 * describe the active unit. Tests that compare names or draw therefore upload first.
 */
#include "assets/Texture.h"

#include "AssetTestSupport.h"

using namespace assettest;

namespace {

// One integer of GL state through any of the glGet*iv calls.
template <typename Getter, typename... Keys>
GLint query(Getter getter, Keys... keys) {
    // GL writes nothing when it rejects a call, so a failed query comes back as 0 instead of an
    // indeterminate value.
    GLint value = 0;
    // The keys go first and the output pointer last, which fits both glGetIntegerv(name, &v) and
    // glGetTexLevelParameteriv(target, level, key, &v). Only names with a single value may be
    // asked for, since there is room for one integer.
    getter(keys..., &value);
    return value;
}

GLint texParameter(GLenum name) { return query(glGetTexParameteriv, GL_TEXTURE_2D, name); }
GLint integer(GLenum name) { return query(glGetIntegerv, name); }
// Environment and generation modes belong to the active texture unit, so a test has to know which
// unit is active before it reads them.
GLint envParameter(GLenum name) { return query(glGetTexEnviv, GL_TEXTURE_ENV, name); }
GLint genMode(GLenum coord) { return query(glGetTexGeniv, coord, GL_TEXTURE_GEN_MODE); }

// Byte i is (i * 13 + 5) mod 256, giving 5, 18, 31 and so on. As 13 is odd, the values repeat only
// after 256 bytes, so neighbouring channels and texels differ and a swapped or shifted byte shows
// up.
Bytes pattern(int edge, int components) {
    Bytes bytes(static_cast<std::size_t>(edge) * edge * components);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
    return bytes;
}

class TextureGL : public GLTest {};

TEST_F(TextureGL, ConstructorCopiesExactlyTheImage) {
    Bytes image = pattern(64, 3);
    Texture texture(image.data(), 64, 3, true);
    // A different address together with equal bytes shows that the texture holds its own copy of
    // the image.
    EXPECT_NE(texture.pixels, image.data());
    EXPECT_EQ(Bytes(texture.pixels, texture.pixels + image.size()), image);
    EXPECT_EQ(texture.edge, 64);
    EXPECT_EQ(texture.components, 3);
    EXPECT_EQ(texture.clamp, 1);
    // The GL name stays 0 until upload is called.
    EXPECT_EQ(texture.glName, 0u);
    // A null image is accepted and gives 64 * 64 * 4 = 16384 zero bytes.
    Texture black(nullptr, 64, 4, false);
    EXPECT_EQ(Bytes(black.pixels, black.pixels + 64 * 64 * 4), Bytes(64 * 64 * 4, 0));
}

// One upload case. The format serves twice, as an accepted internal format and as the format for
// reading back; wrap is expected in both directions.
struct UploadRow {
    int edge;
    int components;
    bool clamp;
    GLint format;
    GLint wrap;
};

TEST_F(TextureGL, UploadDefinesOneLevelWithTheShowsParameters) {
    const UploadRow rows[] = {{512, 3, true, GL_RGB, GL_CLAMP},
                              {512, 4, true, GL_RGBA, GL_CLAMP},
                              {64, 3, false, GL_RGB, GL_REPEAT},
                              {256, 4, false, GL_RGBA, GL_REPEAT}};
    for (const UploadRow& row : rows) {
        // Marks failures with the case: 512 and 3 give 5123, 64 and 3 give 643.
        SCOPED_TRACE(row.edge * 10 + row.components);
        Bytes image = pattern(row.edge, row.components);
        Texture texture(image.data(), row.edge, row.components, row.clamp);
        GLuint name = texture.upload();
        // Stops here on 0, because the queries below would then describe the default texture.
        ASSERT_NE(name, 0u);
        EXPECT_EQ(name, texture.glName);
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
        auto level = [](GLint number, GLenum key) {
            return query(glGetTexLevelParameteriv, GL_TEXTURE_2D, number, key);
        };
        EXPECT_EQ(level(0, GL_TEXTURE_WIDTH), row.edge);
        EXPECT_EQ(level(0, GL_TEXTURE_HEIGHT), row.edge);
        GLint internal = level(0, GL_TEXTURE_INTERNAL_FORMAT);
        // Old GL lets the internal format be a plain component count, so a driver may report 3 or
        // GL_RGB for the same texture; either is accepted.
        EXPECT_TRUE(internal == row.components || internal == row.format) << internal;
        EXPECT_EQ(level(1, GL_TEXTURE_WIDTH), 0);  // no mipmaps
        EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_S), row.wrap);
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), row.wrap);
        // Rows here are 192, 1024, 1536 or 2048 bytes, multiples of every pack alignment GL
        // allows, so no padding is added and the image's size is enough room.
        Bytes back(image.size());
        glGetTexImage(GL_TEXTURE_2D, 0, static_cast<GLenum>(row.format), GL_UNSIGNED_BYTE, back.data());
        EXPECT_EQ(back, image);
    }
}

TEST_F(TextureGL, FirstTexelOfTheFileIsNearestToCoordinatesZeroZero) {
    Bytes image(64 * 64 * 3, 0);
    image[0] = 255;  // red at (0, 0)
    Texture texture(image.data(), 64, 3, true);
    texture.upload();
    // With a 64 pixel viewport and a 64 texel edge, each pixel centre falls on a texel centre:
    // pixel 0 samples at 0.5 / 64. Linear filtering then blends nothing, and the expected values
    // are exactly 255 and 0.
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    texture.bindOnUnit(0);
    glBegin(GL_QUADS);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, c[0], c[1]);
        // Maps coordinates 0 to 1 onto -1 to 1, which fills the viewport under identity matrices
        // and puts texture (0, 0) at the lower left, where glReadPixels also has its origin.
        glVertex2f(c[0] * 2 - 1, c[1] * 2 - 1);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    std::uint8_t pixels[2][4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels[0]);
    glReadPixels(1, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels[1]);
    EXPECT_EQ(pixels[0][0], 255);
    EXPECT_EQ(pixels[1][0], 0);
}

TEST_F(TextureGL, BindOperationsLeaveTheStateTheShowRelies) {
    Bytes image = pattern(64, 3);
    Texture a(image.data(), 64, 3, true);
    // Same pixels, separate object: only the GL names tell the two apart, which is what the
    // binding checks compare.
    Texture b(image.data(), 64, 3, true);
    a.upload();
    b.upload();

    b.bindEyeLinear(1, 260.0f);
    // Checked first because the enable, generation and environment queries after it all refer to
    // the active unit.
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_EQ(genMode(GL_S), GL_EYE_LINEAR);
    EXPECT_EQ(genMode(GL_T), GL_EYE_LINEAR);
    EXPECT_EQ(envParameter(GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB);
    EXPECT_EQ(envParameter(GL_COMBINE_RGB_ARB), GL_ADD);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(b.glName));

    a.bindOnUnit(1);  // switches off the generation bindEyeLinear turned on
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_EQ(envParameter(GL_COMBINE_RGB_ARB), GL_REPLACE);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(a.glName));

    b.bindEyeLinear(1, static_cast<float>(GL_REPLACE));
    b.bind();  // acts on unit 1, which stays active
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    a.bindOnUnit(0);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(envParameter(GL_TEXTURE_ENV_MODE), GL_COMBINE_ARB);
    EXPECT_EQ(envParameter(GL_COMBINE_RGB_ARB), GL_REPLACE);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(a.glName));
    // Both units still have texturing enabled. Each is switched off while it is active, and unit 0
    // is made active again at the end.
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

}  // namespace

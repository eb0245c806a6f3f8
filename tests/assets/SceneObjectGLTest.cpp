/*
 * Draws scene objects under a live GL context and inspects what they leave behind: the modelview
 * matrix, the texture state of both units and the triangles caught by feedback. Drawing does not
 * put the matrix back, so chained objects build on each other and a second draw continues from the
 * first. For that reason the fixture loads the identity before each test.
 */
#include "assets/SceneObject.h"

#include "AssetTestSupport.h"

#include <array>

using namespace assettest;

namespace {

using Matrix = std::array<GLfloat, 16>;

// GL stores the matrix by columns: elements 12 to 14 are the translation, and m[c * 4] starts the
// column of axis c.
Matrix modelview() {
    Matrix m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

GLint activeUnit() {
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    return unit;
}

// Leaves the queried unit active, so activeUnit() has to be read before this is called, and later
// GL calls act on that unit.
bool textureOn(GLenum unit) {
    glActiveTextureARB(unit);
    return glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
}

class SceneObjectGL : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

TEST_F(SceneObjectGL, DefaultsAndSetters) {
    SceneObject object;
    EXPECT_EQ(object.mesh, nullptr);
    EXPECT_EQ(object.texture, nullptr);
    EXPECT_EQ(object.envTexture, nullptr);
    EXPECT_EQ(object.next, nullptr);
    EXPECT_EQ(object.scale.x, 1.0f);
    EXPECT_EQ(object.scale.z, 1.0f);
    EXPECT_EQ(object.rotation.y, 0.0f);
    EXPECT_EQ(object.envCombine, 260.0f);
    object.setRotation(1, 2, 3);
    object.setScale(4, 5, 6);
    EXPECT_EQ(object.rotation.z, 3.0f);
    EXPECT_EQ(object.scale.y, 5.0f);
}

TEST_F(SceneObjectGL, ChainLandsBsOriginWhereAPutsIt) {
    SceneObject a, b;
    a.position = {0, 0, -5};
    a.setRotation(0, 0, 90);
    a.setScale(2, 2, 2);
    b.position = {1, 0, 0};
    a.next = &b;
    // A's turn of 90 degrees about Z carries B's offset (1, 0, 0) to (0, 1, 0), which is added to
    // A's (0, 0, -5). If A's scale were still in force, m[13] would be 2.
    a.draw();
    Matrix m = modelview();
    EXPECT_NEAR(m[12], 0.0f, 1e-6f);
    EXPECT_NEAR(m[13], 1.0f, 1e-6f);
    EXPECT_NEAR(m[14], -5.0f, 1e-6f);
    // No scaling left: the columns stay unit length.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2], 1.0f, 1e-6f);
}

TEST_F(SceneObjectGL, RotationsTurnAboutXThenYThenZ) {
    SceneObject object;
    // With Y turned before X, (0, 1, 0) would end as (0, 0, 1), and m[6] would be 1 in place of
    // m[4].
    object.setRotation(90, 90, 0);
    object.draw();
    Matrix m = modelview();
    // (0, 1, 0): X turns it to (0, 0, 1), then Y turns that to (1, 0, 0).
    EXPECT_NEAR(m[4], 1.0f, 1e-6f);
    EXPECT_NEAR(m[5], 0.0f, 1e-6f);
    EXPECT_NEAR(m[6], 0.0f, 1e-6f);
}

const char kSmallTriangle[] =
    "1 Mesh VCount 3 FCount 1 VList 0 0 0 0.25 0 0 0 0.25 0 NList 0 0 1 0 0 1 0 0 1 "
    "FList 3 0 0 0 1 0 0 2 0 0";

TEST_F(SceneObjectGL, OnlyTheObjectsOwnScaleReachesItsMesh) {
    // sizeof counts the closing NUL, which is not part of the text.
    Mesh mesh(kSmallTriangle, sizeof kSmallTriangle - 1);
    SceneObject a, b, c;
    a.mesh = b.mesh = c.mesh = &mesh;
    a.setScale(2, 2, 2);
    // A factor of 0 has no inverse, so this collapse cannot be undone and carries on to C. A's
    // factor of 2 is gone by the time B is drawn, whose y is 0.25 again.
    b.setScale(0, 1, 1);
    a.next = &b;
    b.next = &c;
    std::vector<Triangle> drawn = feedbackOf([&a] { a.draw(); });
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0][1].x, 0.5f);  // A twice as large
    EXPECT_EQ(drawn[0][2].y, 0.5f);
    EXPECT_EQ(drawn[1][1].x, 0.0f);  // B collapsed onto its YZ plane
    EXPECT_EQ(drawn[1][2].y, 0.25f);
    EXPECT_EQ(drawn[2][1].x, 0.0f);  // and C after it, under the same matrix
    EXPECT_EQ(drawn[2][2].y, 0.25f);
    EXPECT_EQ(b.scale.x, 1.0f);
}

TEST_F(SceneObjectGL, ZeroScaleIsReplacedByOneAfterDrawing) {
    SceneObject object;
    object.setScale(0, 1, 1);
    object.draw();
    EXPECT_EQ(object.scale.x, 1.0f);
    EXPECT_EQ(object.scale.y, 1.0f);
    Matrix m = modelview();
    EXPECT_EQ(m[0], 0.0f);  // collapsed along X until the matrix is reloaded
    EXPECT_EQ(m[5], 1.0f);
}

TEST_F(SceneObjectGL, DrawingAgainGoesOneStepFurther) {
    SceneObject object;
    object.position = {1, 0, 0};
    object.draw();
    object.draw();
    // Each draw adds its step of 1 along X, because the matrix is not reset between them.
    EXPECT_EQ(modelview()[12], 2.0f);
}

TEST_F(SceneObjectGL, UnitsFollowTheTexturePointersAndUnitOneStaysActive) {
    std::vector<std::uint8_t> image(64 * 64 * 3, 200);
    Texture own(image.data(), 64, 3, true), env(image.data(), 64, 3, true);
    own.upload();
    env.upload();
    SceneObject textured, plain;
    textured.texture = &own;
    textured.envTexture = &env;
    // The field is a float that carries a GL enum, read back below as the combine mode of unit 1.
    textured.envCombine = static_cast<float>(GL_REPLACE);
    textured.draw();
    // Checked before textureOn, which would change the active unit. The combine and generation
    // queries that follow also depend on unit 1 being active.
    EXPECT_EQ(activeUnit(), GL_TEXTURE1_ARB);
    GLint combine = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &combine);
    EXPECT_EQ(combine, GL_REPLACE);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(textureOn(GL_TEXTURE0_ARB));
    EXPECT_TRUE(textureOn(GL_TEXTURE1_ARB));

    // The plain object has no textures, so it has to switch off both units that the textured one
    // left on.
    plain.draw();
    EXPECT_EQ(activeUnit(), GL_TEXTURE1_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S));  // generation stays on unit 1
    EXPECT_FALSE(textureOn(GL_TEXTURE0_ARB));
    EXPECT_FALSE(textureOn(GL_TEXTURE1_ARB));
    // The last textureOn call left unit 1 active, so generation is switched off there. Selecting
    // unit 0 first would leave it on in unit 1.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

}  // namespace

// The fixed-function layer's pure parts: matrices, checked against
// matrices known in closed form; shader keys; primitives as ES draws them.
#include "platform/gles/FixedFunctionMatrix.h"
#include "platform/gles/FixedFunctionShaders.h"
#include "platform/gles/FixedFunctionState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace fixedgl;

namespace {

// Rows as written on paper; stored column-major.
Matrix rows(std::initializer_list<float> values) {
    Matrix m{};
    int i = 0;
    for (float v : values) {
        // Value i stands in row i / 4 and column i % 4, and columns are stored one after another:
        // the fourth value, the x of a move, lands in m[12], and the thirteenth in m[3].
        m.m[(i % 4) * 4 + i / 4] = v;
        ++i;
    }
    return m;
}

// Worked out in double and narrowed once. At 90 degrees the cosine comes out as a tiny number
// rather than 0, so the expected matrices use these results instead of a written 0 and 1.
float sinOf(double degrees) { return static_cast<float>(std::sin(degrees * 3.14159265358979323846 / 180.0)); }
float cosOf(double degrees) { return static_cast<float>(std::cos(degrees * 3.14159265358979323846 / 180.0)); }

struct MatrixCase {
    const char* what;
    // Changes the matrix in place and is handed the identity, so the result is the operation's own
    // matrix or, for two operations, their product in call order.
    std::function<void(Matrix&)> build;
    Matrix expected;
};

// Each operation multiplies from the right, as in GL, so the later call acts on the vertex first.
// Scale by (2, 3, 4) and then move by (1, 1, 1) gives the last column 2, 3, 4; the other order
// leaves it at 1, 1, 1.
TEST(FixedFunctionMatrix, OperationsGiveTheMatricesOfGL) {
    const float s30 = sinOf(30), c30 = cosOf(30), s90 = sinOf(90), c90 = cosOf(90);
    const MatrixCase cases[] = {
        {"translate", [](Matrix& m) { translate(m, 1, 2, 3); },
         rows({1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1})},
        {"scale", [](Matrix& m) { scale(m, 2, 3, 4); }, rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})},
        {"scale, then translate: the move is scaled", [](Matrix& m) { scale(m, 2, 3, 4), translate(m, 1, 1, 1); },
         rows({2, 0, 0, 2, 0, 3, 0, 3, 0, 0, 4, 4, 0, 0, 0, 1})},
        {"translate, then scale: the move is not", [](Matrix& m) { translate(m, 1, 1, 1), scale(m, 2, 3, 4); },
         rows({2, 0, 0, 1, 0, 3, 0, 1, 0, 0, 4, 1, 0, 0, 0, 1})},
        {"30 degrees about z", [](Matrix& m) { rotate(m, 30, 0, 0, 1); },
         rows({c30, -s30, 0, 0, s30, c30, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"30 degrees about -z", [](Matrix& m) { rotate(m, 30, 0, 0, -1); },
         rows({c30, s30, 0, 0, -s30, c30, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"30 degrees about y, axis not of unit length", [](Matrix& m) { rotate(m, 30, 0, 5, 0); },
         rows({c30, 0, s30, 0, 0, 1, 0, 0, -s30, 0, c30, 0, 0, 0, 0, 1})},
        {"90 degrees about x", [](Matrix& m) { rotate(m, 90, 1, 0, 0); },
         rows({1, 0, 0, 0, 0, c90, -s90, 0, 0, s90, c90, 0, 0, 0, 0, 1})},
        {"zero axis: no turn", [](Matrix& m) { rotate(m, 45, 0, 0, 0); },
         rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"translate, then turn: the object turns in place", [](Matrix& m) { translate(m, 0, 0, -5), rotate(m, 90, 0, 0, 1); },
         rows({c90, -s90, 0, 0, s90, c90, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1})},
    };
    for (const MatrixCase& c : cases) {
        Matrix m = identityMatrix();
        c.build(m);
        // Compared exactly, with no tolerance, so a change in how the layer rounds its sine and
        // cosine fails here. A zero of either sign passes, as -0 equals 0.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], c.expected.m[i]) << c.what << ", element " << i;
    }
}

// The general formula for an axis that is not a principal one.
TEST(FixedFunctionMatrix, TurnAboutADiagonalMovesAxesOntoEachOther) {
    struct Case {
        float degrees, x, y, z;
        // A direction before the turn and the direction it must become.
        float from[3], to[3];
    };
    // A third of a turn about (1, 1, 1) carries x to y and y to z; the negative turn carries y
    // back to x, with an axis of another length to show that the length does not matter. Half a
    // turn about (1, 1, 0) swaps x and y.
    const Case cases[] = {
        {120, 1, 1, 1, {1, 0, 0}, {0, 1, 0}},
        {120, 1, 1, 1, {0, 1, 0}, {0, 0, 1}},
        {180, 1, 1, 0, {1, 0, 0}, {0, 1, 0}},
        {-120, 2, 2, 2, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Matrix m = identityMatrix();
        rotate(m, c.degrees, c.x, c.y, c.z);
        for (int r = 0; r < 3; ++r) {
            // Row r of a column-major matrix is m[r], m[4 + r], m[8 + r]. The fourth column is
            // left out because a direction is not moved.
            const float v = m.m[r] * c.from[0] + m.m[4 + r] * c.from[1] + m.m[8 + r] * c.from[2];
            // A tolerance is needed here, as a diagonal axis has components such as 1 / sqrt(3)
            // that no float holds exactly.
            EXPECT_NEAR(v, c.to[r], 1e-6) << c.degrees << " degrees about (" << c.x << ", " << c.y << ", " << c.z
                                          << "), row " << r;
        }
    }
}

TEST(FixedFunctionMatrix, ProductIsRowsTimesColumns) {
    const Matrix a = rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const Matrix b = rows({2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 1, 0, 0, 1});
    // The top left element is 1*2 + 2*0 + 3*0 + 4*1 = 6. With the factors swapped it would be 2*1
    // + 1*13 = 15, so the order of the arguments is checked too. All values are small integers,
    // which floats hold exactly.
    const Matrix expected = rows({6, 6, 12, 18, 18, 18, 28, 46, 30, 30, 44, 74, 42, 42, 60, 102});
    const Matrix p = multiply(a, b);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p.m[i], expected.m[i]) << i;
    EXPECT_TRUE(isIdentity(multiply(identityMatrix(), identityMatrix())));
    EXPECT_FALSE(isIdentity(a));
}

TEST(FixedFunctionMatrix, DoublesBecomeTheNearestFloats) {
    double d[16];
    // Sixteen different values, most of them without an exact float, show both the rounding and
    // that element i stays element i, with no transposing.
    for (int i = 0; i < 16; ++i) d[i] = 1.0 / (i + 3);
    const Matrix m = fromDoubles(d);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], static_cast<float>(d[i])) << i;
}

TEST(FixedFunctionShaderKey, EveryUnitStateSurvivesThePacking) {
    const UnitKey cases[] = {
        {},
        {Stage::combineAdd, Generation::eyeLinear, Generation::eyeLinear, Wrap::border, Wrap::border},
        {Stage::replaceColor, Generation::off, Generation::objectLinear, Wrap::repeat, Wrap::sampler},
        {Stage::decal, Generation::eyeLinear, Generation::off, Wrap::sampler, Wrap::repeat},
    };
    // Every state is paired with every other in both places, 16 keys in all, so a field that
    // spills into its neighbour or into the other unit's bits shows up.
    for (const UnitKey& a : cases)
        for (const UnitKey& b : cases) {
            const UnitKey units[kKeyUnits] = {a, b};
            const std::uint32_t key = packKey(units);
            for (int u = 0; u < kKeyUnits; ++u) {
                const UnitKey back = unitOfKey(key, u);
                EXPECT_EQ(back.stage, units[u].stage);
                EXPECT_EQ(back.genS, units[u].genS);
                EXPECT_EQ(back.genT, units[u].genT);
                EXPECT_EQ(back.wrapS, units[u].wrapS);
                EXPECT_EQ(back.wrapT, units[u].wrapT);
            }
        }
}

// What each variant declares follows from its key alone.
TEST(FixedFunctionShaderKey, SourcesDeclareOnlyWhatTheKeyUses) {
    struct Case {
        // Members left out of a unit's braces keep the defaults of UnitKey.
        UnitKey unit0, unit1;
        bool color, modelView, size0, texture1;
    };
    // The rows tell similar states apart: replace needs no colour while combineReplace does, and
    // eyeLinear needs the modelview matrix while objectLinear does not. Border wrapping on unit 0
    // is what asks for its texture size.
    const Case cases[] = {
        {{}, {}, true, false, false, false},
        {{Stage::replace}, {}, false, false, false, false},
        {{Stage::combineReplace, Generation::off, Generation::off, Wrap::border, Wrap::border},
         {Stage::combineAdd, Generation::eyeLinear, Generation::eyeLinear},
         true, true, true, true},
        {{}, {Stage::modulate, Generation::objectLinear, Generation::off, Wrap::repeat}, true, false, false, true},
    };
    for (const Case& c : cases) {
        const UnitKey units[kKeyUnits] = {c.unit0, c.unit1};
        const std::uint32_t key = packKey(units);
        const std::string vs = vertexShaderSource(key), fs = fragmentShaderSource(key);
        EXPECT_EQ(usesColor(key), c.color);
        // A plain text search: the name must be absent from the whole source when the key does not
        // need it, even from a comment in the shader.
        EXPECT_EQ(vs.find("aColor") != std::string::npos, c.color) << vs;
        EXPECT_EQ(usesModelView(key), c.modelView);
        EXPECT_EQ(vs.find("uModelView") != std::string::npos, c.modelView) << vs;
        EXPECT_EQ(usesTextureSize(key, 0), c.size0);
        EXPECT_EQ(fs.find("uTextureSize0") != std::string::npos, c.size0) << fs;
        EXPECT_EQ(fs.find("uTexture1") != std::string::npos, c.texture1) << fs;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. GLSL wants the version directive before any other statement.
        EXPECT_EQ(vs.rfind("#version 100", 0), 0u);
        EXPECT_EQ(fs.rfind("#version 100", 0), 0u);
    }
}

// Quads become triangle pairs on the diagonal from their first corner;
// what does not make a whole primitive is left out.
TEST(FixedFunctionPrimitives, BecomeWhatESDraws) {
    struct Case {
        GLenum mode;
        std::size_t vertices;
        GLenum esMode;
        std::vector<std::uint32_t> order;
    };
    // Nine vertices hold two whole quads, so twelve indices come out and vertex 8 is dropped. A
    // quad strip grows by pairs: seven vertices keep six, and three hold only one pair, which
    // makes no quad.
    const Case cases[] = {
        {GL_QUADS, 4, GL_TRIANGLES, {0, 1, 2, 0, 2, 3}},
        {GL_QUADS, 9, GL_TRIANGLES, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {GL_QUADS, 3, GL_TRIANGLES, {}},
        {GL_QUAD_STRIP, 7, GL_TRIANGLE_STRIP, {0, 1, 2, 3, 4, 5}},
        {GL_QUAD_STRIP, 3, GL_TRIANGLE_STRIP, {}},
        {GL_POLYGON, 5, GL_TRIANGLE_FAN, {0, 1, 2, 3, 4}},
        {GL_TRIANGLES, 3, GL_TRIANGLES, {0, 1, 2}},
        {GL_LINE_LOOP, 2, GL_LINE_LOOP, {0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> order;
        EXPECT_EQ(esPrimitive(c.mode, c.vertices, order), c.esMode) << "mode " << c.mode << ", " << c.vertices;
        EXPECT_EQ(order, c.order) << "mode " << c.mode << ", " << c.vertices;
    }
}

// Only what differs between vertices goes into the buffer.
TEST(FixedFunctionPrimitives, PackOnlyWhatVaries) {
    // Zeroed first, so each component not set below is 0 for all three vertices and counts as not
    // varying.
    Vertex v[3] = {};
    for (int i = 0; i < 3; ++i) {
        v[i].position[0] = static_cast<float>(i);
        v[i].color[0] = 1.0f;
        v[i].color[3] = 1.0f;
        v[i].texCoord[0][0] = 0.5f * i;
        v[i].texCoord[0][3] = 1.0f;
        // The q of unit 1 does vary, 1, 2, 3, yet must stay out of the buffer because the unit is
        // marked as not known below.
        v[i].texCoord[1][3] = static_cast<float>(i + 1);
    }
    const std::vector<std::uint32_t> order = {0, 1, 2};
    std::vector<float> out = {7.0f};  // appended after what is there
    // In the order of the layout's entries: colour, unit 0, unit 1. One that is not known gets
    // neither an offset nor a fixed value.
    const bool known[kVaryings] = {true, true, false};
    const VertexLayout layout = packVertices(v, order, out, known);
    EXPECT_TRUE(layout.fixed[0]) << "one colour for all";
    EXPECT_EQ(layout.value[0][0], 1.0f);
    EXPECT_EQ(layout.offset[1], 12) << "unit 0 coordinates after the position";
    EXPECT_EQ(layout.size[1], 2) << "r 0 and q 1 everywhere: s and t alone";
    EXPECT_EQ(layout.offset[2], -1) << "unknown: the current value";
    EXPECT_FALSE(layout.fixed[2]);
    // Three floats of position and two of coordinates, 5 * 4 = 20 bytes. Offsets count from the
    // start of a vertex, so the float already in the buffer does not shift them.
    EXPECT_EQ(layout.stride, 20);
    // After the 7 come three vertices of x, y, z, s, t; the second is 1, 0, 0, 0.5, 0. The shared
    // colour appears only in the layout.
    const std::vector<float> expected = {7, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 2, 0, 0, 1, 0};
    EXPECT_EQ(out, expected);
}

}  // namespace

// The tunnel, candy, greetings and logo scenes drawn on the headless back end
// from the small archive of flat colours: where things land on the screen,
// what covers what, and the GL state each hands to the next.
#include "app/Flash.h"
#include "app/ScreenQuad.h"
#include "assets/Multitexture.h"
#include "scenes/CandyScene.h"
#include "scenes/GreetingsScene.h"
#include "scenes/LogoScene.h"
#include "scenes/Motion.h"
#include "scenes/TunnelScene.h"
#include "tests/scenes/ShowFixture.h"

#include <array>
#include <cmath>
#include <sstream>

namespace {

using namespace testarchive;

// A 4 x 4 matrix in double, composed as the GL calls compose theirs.
struct Matrix {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row major

    Matrix operator*(const Matrix& o) const {
        Matrix r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) sum += m[i * 4 + k] * o.m[k * 4 + j];
                r.m[i * 4 + j] = sum;
            }
        return r;
    }
    Vector3f apply(double x, double y, double z) const {
        const auto row = [&](int i) {
            return static_cast<float>(m[i * 4] * x + m[i * 4 + 1] * y + m[i * 4 + 2] * z + m[i * 4 + 3]);
        };
        return {row(0), row(1), row(2)};
    }
    static Matrix translate(const Vector3f& v) {
        Matrix r;
        r.m[3] = v.x, r.m[7] = v.y, r.m[11] = v.z;
        return r;
    }
    static Matrix scale(double s) {
        Matrix r;
        r.m[0] = r.m[5] = r.m[10] = s;
        return r;
    }
    // glRotatef about one of the axes: 0 for X, 1 for Y, 2 for Z.
    static Matrix rotate(double degrees, int axis) {
        const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        Matrix r;
        r.m[u * 4 + u] = c, r.m[u * 4 + v] = -s;
        r.m[v * 4 + u] = s, r.m[v * 4 + v] = c;
        return r;
    }
    // What SceneObject::draw leaves on the matrix for one node: T Rz Ry Rx.
    static Matrix place(const Placement& p) {
        return translate(p.position) * rotate(p.rotation.z, 2) * rotate(p.rotation.y, 1) * rotate(p.rotation.x, 0);
    }
};

Rgb sum(Rgb a, Rgb b) {
    const auto add = [](int x, int y) { return static_cast<std::uint8_t>(std::min(255, x + y)); };
    return {add(a.r, b.r), add(a.g, b.g), add(a.b, b.b)};
}

// The blend (GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR) of `source` over `below`.
Rgb weighedBlend(Rgb source, Rgb below) {
    const auto mix = [](int s, int d) {
        return static_cast<std::uint8_t>(std::lround((s * s + d * (255 - s)) / 255.0));
    };
    return {mix(source.r, below.r), mix(source.g, below.g), mix(source.b, below.b)};
}

// A square wall facing the eye at eye depth z, covering the whole view, given
// as a mesh for the tunnel node so that the node's transform at `placement`
// (scale 2) puts it there.
std::string wallFacingTheEye(const Placement& placement, float z) {
    const Matrix inverse = Matrix::scale(0.5) * Matrix::rotate(-placement.rotation.x, 0) *
                           Matrix::rotate(-placement.rotation.y, 1) * Matrix::rotate(-placement.rotation.z, 2) *
                           Matrix::translate({-placement.position.x, -placement.position.y, -placement.position.z});
    std::ostringstream text;
    text << "1\nMesh\nVCount 4\nFCount 1\nVList\n";
    for (const auto& corner : {std::array<float, 2>{-5, 5}, {-5, -5}, {5, -5}, {5, 5}}) {
        const Vector3f v = inverse.apply(corner[0], corner[1], z);
        text << v.x << ' ' << v.y << ' ' << v.z << '\n';
    }
    text << "NList\n0 0 1\n0 0 1\n0 0 1\n0 0 1\nFList\n4 0 0.5 0.5 1 0.5 0.5 2 0.5 0.5 3 0.5 0.5\n";
    return text.str();
}

GLboolean enabledOnUnit(GLenum unit, GLenum capability) {
    glActiveTextureARB(unit);
    return glIsEnabled(capability);
}

TEST(StartUp, AllSevenInitsLeaveBackFacesCulledAndFilled) {
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);
}

TEST(TunnelScene, CandyWithItsAddedTextureStaysInFrontOfANearerWall) {
    handOver();
    const std::uint32_t t = 50300;  // the first credit is still small, near the bottom right
    const TunnelFrame motion = tunnelMotion(t);
    // A point of the candy whose eye-space x and y, the environment texture's
    // coordinates, lie well inside (0, 1): the texture is clamped.
    const Vector3f c = motion.candy.position;
    const ScreenPoint candy = project(c.x + 0.2f, c.y - 0.2f, c.z);
    const int w = show.window->width, h = show.window->height;

    const Frame inside = renderAt(*show.tunnel, t);
    expectColour(at(inside, candy.x, candy.y), sum(kCandy, kEnvMap), "candy: its texture plus the environment");
    expectColour(at(inside, 4, 4), kTunnel, "the tunnel all round");
    float depth[2] = {};
    glReadPixels(candy.x, h - 1 - candy.y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[0]);
    glReadPixels(4, h - 1 - 4, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[1]);
    EXPECT_LE(depth[0], 0.5f) << "the candy's depth range";
    EXPECT_GE(depth[1], 0.5f) << "the tunnel's depth range";

    // A tunnel wall between the eye and the candy still loses to it.
    Mesh* const tunnelMesh = show.tunnel->tunnel->mesh;
    const std::string wall = wallFacingTheEye(motion.tunnel, -0.6f);  // just past the near plane
    Mesh wallMesh(wall.data(), wall.size());
    show.tunnel->tunnel->mesh = &wallMesh;
    const Frame walled = renderAt(*show.tunnel, t);
    show.tunnel->tunnel->mesh = tunnelMesh;
    expectColour(at(walled, candy.x, candy.y), sum(kCandy, kEnvMap), "candy through the nearer wall");
    expectColour(at(walled, w / 2, h - 4), kTunnel, "the wall elsewhere");
}

TEST(TunnelScene, CreditsGrowInTurnAndWeighTheirOwnColour) {
    handOver();
    const struct {
        std::uint32_t t;
        int credit;
        bool full;  // at the top of its hump, or at its very start
    } cases[] = {
        {52166, 0, true}, {54333, 1, false}, {56500, 1, true}, {58666, 2, false}, {60833, 2, true},
    };
    for (const auto& c : cases) {
        const TunnelFrame motion = tunnelMotion(c.t);
        ASSERT_EQ(motion.credit, c.credit) << c.t;
        const ScreenPoint centre = project(motion.creditX, motion.creditY, kScreenQuadZ);
        const Frame frame = renderAt(*show.tunnel, c.t);
        const Rgb expected = c.full ? weighedBlend(kCredits[c.credit], kTunnel) : kTunnel;
        expectColour(at(frame, centre.x, centre.y), expected, "credit centre at " + std::to_string(c.t), 3);
        // At full size the quad's left edge lies one unit left of its centre.
        const ScreenPoint outside = project(motion.creditX - 1.1f, motion.creditY + 0.5f, kScreenQuadZ);
        if (outside.x >= 0)
            expectColour(at(frame, outside.x, outside.y), kTunnel, "beside the credit at " + std::to_string(c.t));
    }

    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_COLOR);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0_ARB);
    expectUnitState(GL_TEXTURE0_ARB, true, show.tunnel->creditTexture3->glName, "the third credit stays bound");
    expectUnitState(GL_TEXTURE1_ARB, false, 0, "unit 1 off");
    EXPECT_TRUE(enabledOnUnit(GL_TEXTURE1_ARB, GL_TEXTURE_GEN_S)) << "unit 1 keeps its eye-linear generation";
    EXPECT_TRUE(enabledOnUnit(GL_TEXTURE1_ARB, GL_TEXTURE_GEN_T));
    GLfloat range[2] = {};
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_EQ(range[0], 0.0f);
    EXPECT_EQ(range[1], 0.5f);
    handOver();
}

TEST(CandyScene, CopiesCurlAwayFromTheFirstUnderThePictureOnTheRight) {
    handOver();
    const std::uint32_t t = 63000;
    const CandyFrame motion = candyMotion(t);
    const Frame frame = renderAt(*show.candy, t);
    expectColour(at(frame, 2, 2), kBorealis, "the turned backdrop still covers the corner");

    // Copy k is drawn under (T R S)^k T R, S the scale by 0.9.
    const Matrix step = Matrix::place(motion.candy);
    Matrix copy = step;
    int seen = 0;
    for (int k = 0; k < 6; ++k, copy = copy * Matrix::scale(0.9f) * step) {
        const Vector3f origin = copy.apply(0, 0, 0);
        const ScreenPoint p = project(origin);
        const bool onScreen =
            origin.z < -1.5f && p.x > 0 && p.x < show.window->width && p.y > 0 && p.y < show.window->height;
        const bool underPicture = p.x > project(0.25f, 0, kScreenQuadZ).x && p.y < project(0, -0.05f, kScreenQuadZ).y;
        if (!onScreen || underPicture) continue;
        expectColour(at(frame, p.x, p.y), kCandy, "copy " + std::to_string(k) + ", without environment texture");
        ++seen;
    }
    EXPECT_GE(seen, 3) << "the chain should show its first copies at 63000 ms";

    const ScreenPoint opaque = project(1.25f, 0.4f, kScreenQuadZ);
    const ScreenPoint clear = project(1.25f, -0.6f, kScreenQuadZ);
    const ScreenPoint left = project(0.15f, 0.4f, kScreenQuadZ);
    expectColour(at(frame, opaque.x, opaque.y), kPicture, "the picture's opaque half");
    expectColour(at(frame, clear.x, clear.y), kBorealis, "its clear half shows what is behind");
    expectColour(at(frame, left.x, left.y), kBorealis, "left of the picture");

    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0_ARB);
    expectUnitState(GL_TEXTURE0_ARB, true, show.candy->pictureTexture->glName, "the picture stays bound");
    handOver();
}

TEST(CandyScene, DrawsThirtyCopiesEachUnderTheStepTakenOnceMore) {
    // Every copy binds its texture on unit 0 as it is drawn (the lists'
    // binds are compiled, not called): one recorded selection per copy,
    // with the matrix it is drawn under.
    for (const std::uint32_t t : {63000u, 75000u, 86999u}) {
        SCOPED_TRACE(t);
        handOver();
        startRecordingUnitSelections();
        renderAt(*show.candy, t);
        std::vector<std::array<GLfloat, 16>> copies;
        for (const UnitSelection& s : stopRecordingUnitSelections())
            if (s.list == 0 && s.unit == GL_TEXTURE0_ARB) copies.push_back(s.modelview);
        ASSERT_EQ(copies.size(), 30u);

        const Matrix step = Matrix::place(candyMotion(t).candy);
        Matrix expected = step;
        for (std::size_t k = 0; k < copies.size(); ++k, expected = expected * Matrix::scale(0.9f) * step) {
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column) {
                    const double want = expected.m[static_cast<std::size_t>(row * 4 + column)];
                    ASSERT_NEAR(copies[k][static_cast<std::size_t>(column * 4 + row)], want, 1e-4 * (1 + std::abs(want)))
                        << "copy " << k << ", row " << row << ", column " << column;
                }
        }
    }
    handOver();
}

TEST(QuadLists, HoldTheUnitSelectionsTheirScenesList) {
    // bindOnUnit(0) selects unit 0 itself: the candy's lists turn unit 1 off
    // and bind; the greetings' list selects unit 0 once more between the two.
    const GLenum t0 = GL_TEXTURE0_ARB, t1 = GL_TEXTURE1_ARB;
    const struct {
        const char* list;
        GLuint name;
        std::vector<GLenum> selections;
    } cases[] = {
        {"tunnel credit", show.tunnel->creditList, {}},
        {"candy backdrop", show.candy->backdropList, {t1, t0}},
        {"candy picture", show.candy->pictureList, {t1, t0}},
        {"greetings background", show.greetings->backdropList, {t1, t0, t0}},
        {"logo", show.logo->logoList, {t0}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.name, 0u) << c.list;
        const auto found = show.compiledUnitSelections.find(c.name);
        const std::vector<GLenum> compiled =
            found != show.compiledUnitSelections.end() ? found->second : std::vector<GLenum>{};
        EXPECT_EQ(compiled, c.selections) << c.list;
    }
}

TEST(CandyScene, BackdropTurnsAndTheFrameDependsOnTheMusicTimeAlone) {
    handOver();
    const Frame first = renderAt(*show.candy, 75000);
    renderAt(*show.candy, 80000);
    EXPECT_EQ(renderAt(*show.candy, 75000), first);
}

TEST(GreetingsScene, PairsInTurnOverThePulsingBackground) {
    handOver();
    for (const std::uint32_t t : {90000u, 100000u, 110000u, 114999u}) {
        const GreetingsFrame motion = greetingsMotion(t);
        const std::string when = " at " + std::to_string(t);
        const Frame frame = renderAt(*show.greetings, t);
        const ScreenPoint left = project(motion.leftPosition), right = project(motion.rightPosition);
        expectColour(at(frame, left.x, left.y), kGreets[2 * motion.pair], "left picture" + when);
        expectColour(at(frame, right.x, right.y), kGreets[2 * motion.pair + 1], "right picture" + when);
        const ScreenPoint above = project(0.0f, 0.85f, kScreenQuadZ);
        expectColour(at(frame, above.x, above.y), kGreetsBackground, "background" + when);
        // The background's width follows its pulse; beyond it the clear colour.
        const ScreenPoint edge = project(-motion.backgroundScaleX, 0.0f, kScreenQuadZ);
        expectColour(at(frame, edge.x - 3, above.y), {0, 0, 0}, "left of the background" + when);
        expectColour(at(frame, edge.x + 3, above.y), kGreetsBackground, "its left edge" + when);
    }
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1_ARB);
    expectUnitState(GL_TEXTURE1_ARB, false, 0, "unit 1 after the last draw");
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_TRUE);
}

TEST(GreetingsScene, OwnFlashesPeakAtTheChangesOfPairAndNoPairIsLeftAfterwards) {
    handOver();
    const int cx = show.window->width / 2, cy = show.window->height / 2;
    for (const std::uint32_t t : {kSecondPairAt, kThirdPairAt})
        expectColour(at(renderAt(*show.greetings, t), cx, cy), {255, 255, 255}, "peak at " + std::to_string(t));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    expectUnitState(GL_TEXTURE0_ARB, false, 0, "the flash's state");
    expectColour(at(renderAt(*show.greetings, 96000), cx, cy / 3), kGreetsBackground, "before the first flash");

    // Only when the clock moved on past the window: no pair, the background alone.
    const GreetingsFrame motion = greetingsMotion(115000);
    EXPECT_EQ(motion.pair, -1);
    const Frame frame = renderAt(*show.greetings, 115000);
    for (const Vector3f& p : {motion.leftPosition, motion.rightPosition})
        expectColour(at(frame, project(p).x, project(p).y), kGreetsBackground, "no picture at 115000");
}

TEST(LogoScene, StandsStillAndUprightBetweenBandsOfTheClearColour) {
    handOver();
    const Frame first = renderAt(*show.logo, 115000);
    const int w = show.window->width, h = show.window->height;
    expectColour(at(first, w / 2, h / 4), kLogoTop, "top half");
    expectColour(at(first, w / 2, 3 * h / 4), kLogoBottom, "bottom half");
    const ScreenPoint edge = project(-1.0f, 0.0f, kScreenQuadZ);
    expectColour(at(first, edge.x - 3, h / 2), {0, 0, 0}, "band on the left");
    expectColour(at(first, w - 1 - (edge.x - 3), h / 2), {0, 0, 0}, "band on the right");
    EXPECT_EQ(renderAt(*show.logo, 121999), first);
}

}  // namespace

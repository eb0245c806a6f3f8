// The motions of the scenes against the positions the show is built
// around, with the single-precision constants of its formulas.
#include "scenes/Motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rounding to three decimals costs at most 0.0005, which leaves 0.001 for the float arithmetic.
constexpr float kNear = 0.0015f;  // the reference values are given to three decimals

void expectNear(const Vector3f& actual, const Vector3f& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
    EXPECT_NEAR(actual.z, expected.z, kNear) << what;
}

// Where the centre of a unit-square glow copy lands on the screen.
void expectCopyCentre(const GlowCopy& copy, float x, float y, const char* what) {
    // The shift is scaled along with the copy, so its centre lies at scale times shift, not at the
    // shift itself.
    EXPECT_NEAR(copy.scale * copy.shiftX, x, kNear) << what;
    EXPECT_NEAR(copy.scale * copy.shiftY, y, kNear) << what;
}

TEST(TitleMotion, GlowCopiesGrowAndLeanWithTheMusic) {
    const auto atStart = titleGlowCopies(0);
    for (int i = 0; i < kGlowCopies; ++i) {
        // Copy 0 has scale 1 and copy 6 has scale 2. At t = 0 the shift to the right grows by 1/60
        // per copy before scaling.
        const float d = 1.0f + i / 6.0f;
        EXPECT_NEAR(atStart[i].scale, d, 1e-6f) << i;
        expectCopyCentre(atStart[i], d * i / 60.0f, -0.5f * d, "t = 0");
    }
    // Copy 9 worked out by hand: d = 1 + 9/6 = 2.5, so x = 2.5 * 9/60 = 0.375 and y = -0.5 * 2.5 =
    // -1.25. This checks the loop above against plain numbers.
    expectCopyCentre(atStart[9], 0.375f, -1.25f, "copy 9 at 0 ms");
    expectCopyCentre(titleGlowCopies(3500)[9], -0.353f, -1.124f, "copy 9 at 3500 ms");
    expectCopyCentre(titleGlowCopies(6999)[9], 0.291f, -1.487f, "copy 9 at 6999 ms");
    // Compared exactly, since copy 0 must not move or grow with the music at all, unlike the
    // copies behind it.
    for (std::uint32_t t : {0u, 1234u, 6999u}) {
        const GlowCopy first = titleGlowCopies(t)[0];
        EXPECT_EQ(first.scale, 1.0f);
        EXPECT_EQ(first.shiftX, 0.0f);
        EXPECT_EQ(first.shiftY, -0.5f) << "copy 0 must cover the title at " << t;
    }
}

TEST(TitleMotion, AngleUsesTheSinglePrecisionFactor) {
    // 3 * 0.0008f rounds below 0.0024f: the factor is the float nearest 0.0008.
    EXPECT_EQ(titleAngle(3), 0.0023999998811632395f);
    // A double factor of 0.0008 would round to 0.0024f here, so this tells the two factors apart.
    EXPECT_NE(titleAngle(3), 0.0024f);
    // The product is taken in double and rounded to float once, at the end.
    EXPECT_EQ(titleAngle(6999), static_cast<float>(6999.0 * static_cast<double>(0.0008f)));
    EXPECT_NEAR(titleAngle(6999), 5.5992f, 1e-4f);
}

TEST(OrbitMotion, PlanetsAtTheEdgeTimes) {
    const PlanetFrame first = orbitMotion(7000);
    // The planets start about a third of a turn apart on a circle of radius 6 around the Y axis: V
    // at 0 degrees, C near 120 (x = -3, z = 5.196) and P near 240. Their heights swing by 1 around
    // -1.
    expectNear(first.skyRotation, {0, 0, 0}, "sky at 7000");
    expectNear(first.planetV.position, {6, -1, 0}, "V at 7000");
    expectNear(first.planetC.position, {-2.998f, -0.134f, 5.197f}, "C at 7000");
    expectNear(first.planetP.position, {-3.004f, -1.866f, -5.194f}, "P at 7000");
    expectNear(first.planetV.rotation, {0, 0, 15}, "V turn at 7000");
    expectNear(first.planetC.rotation, {15, 0, 0}, "C turn at 7000");
    expectNear(first.planetP.rotation, {15, 0, 0}, "P turn at 7000");

    const PlanetFrame middle = orbitMotion(18000);
    // The sky turns 0.002 degrees per ms from the start at 7000: 11000 ms give 22, and the 22999
    // ms up to 29999 give 45.998.
    expectNear(middle.skyRotation, {22, -22, 0}, "sky at 18000");
    expectNear(middle.planetV.rotation, {-14.274f, 22, -12.979f}, "V turn (p, a, q) at 18000");
    expectNear(middle.planetC.rotation, {-12.979f, 22, -14.274f}, "C turn (q, a, p) at 18000");
    // At 7000 p is 0, so only a later time such as this can show that P turns by -p where C turns
    // by p.
    expectNear(middle.planetP.rotation, {-12.979f, 22, 14.274f}, "P turn (q, a, -p) at 18000");
    expectNear(middle.planetV.position, {-3.531f, -1.009f, 4.851f}, "V at 18000");
    expectNear(middle.planetC.position, {-2.438f, -1.862f, -5.482f}, "C at 18000");
    expectNear(middle.planetP.position, {5.967f, -0.130f, 0.628f}, "P at 18000");

    const PlanetFrame last = orbitMotion(29999);
    EXPECT_NEAR(last.skyRotation.x, 45.998f, kNear);
    expectNear(last.planetV.position, {-0.674f, -0.097f, -5.962f}, "V at 29999");
}

TEST(OrbitMotion, PlanetsStayOnTheirCircleAndBand) {
    // Steps of 997 ms give 24 samples, the last at 29931. The radius is measured in the XZ plane,
    // because the height moves on its own.
    for (std::uint32_t t = 7000; t < 30000; t += 997) {
        const PlanetFrame f = orbitMotion(t);
        for (const Placement* planet : {&f.planetP, &f.planetV, &f.planetC}) {
            EXPECT_NEAR(std::hypot(planet->position.x, planet->position.z), 6.0f, 1e-4f) << t;
            EXPECT_GE(planet->position.y, -2.0f) << t;
            EXPECT_LE(planet->position.y, 0.0f) << t;
        }
    }
}

TEST(NightMotion, RowAtTheEdgeTimes) {
    // Both arguments are the same reading of the clock here; the test after this one passes two
    // different ones. The expected sky angle is one float step above 60.
    const PlanetFrame first = nightMotion(30000, 30000);
    // 30000 * 0.002f is not 60: the factor is the float nearest 0.002.
    EXPECT_EQ(first.skyRotation.x, 60.000003814697266f);
    EXPECT_EQ(first.skyRotation.y, -first.skyRotation.x);
    expectNear(first.planetC.rotation, {-8.049f, 300, 2.314f}, "spin at 30000");
    // P and V stand 5 to either side of C, so all three share its sway of -0.358.
    expectNear(first.planetP.position, {-5.358f, -0.785f, -7}, "P at 30000");
    expectNear(first.planetV.position, {4.642f, -0.785f, -7}, "V at 30000");
    expectNear(first.planetC.position, {-0.358f, -0.785f, -7}, "C at 30000");

    const PlanetFrame swaying = nightMotion(39999, 39999);
    expectNear(swaying.planetC.position, {0.653f, -1.037f, -7}, "C at 39999");

    // From 40000 on the sway is gone and x is exact, though it was still 0.653 a millisecond
    // earlier. The height does not jump: it goes on from -1.037 to -1.036.
    const PlanetFrame still = nightMotion(40000, 40000);
    EXPECT_EQ(still.planetP.position.x, -5.0f);
    EXPECT_EQ(still.planetV.position.x, 5.0f);
    EXPECT_EQ(still.planetC.position.x, 0.0f);
    EXPECT_NEAR(still.planetC.position.y, -1.036f, kNear);

    const PlanetFrame last = nightMotion(49999, 49999);
    EXPECT_NEAR(last.planetC.position.y, -2.074f, kNear);
    expectNear(last.planetC.rotation, {13.692f, 499.99f, 14.471f}, "spin at 49999");
}

TEST(NightMotion, SwayFollowsTheSecondReadingAndAnglesTheFirst) {
    // A frame whose clock passes 40000 between its two readings: x already stands still, while
    // height, spin and sky still belong to 39999.
    const PlanetFrame split = nightMotion(39999, 40000);
    const PlanetFrame before = nightMotion(39999, 39999);
    EXPECT_EQ(split.planetC.position.x, 0.0f);
    EXPECT_EQ(split.planetC.position.y, before.planetC.position.y);
    EXPECT_EQ(split.planetC.rotation.y, before.planetC.rotation.y);
    EXPECT_EQ(split.skyRotation.x, before.skyRotation.x);
}

TEST(NightMotion, PlanetsShareHeightAndSpinAndKeepTheirSpacing) {
    for (std::uint32_t t = 30000; t < 50000; t += 731) {
        const PlanetFrame f = nightMotion(t, t);
        EXPECT_EQ(f.planetP.position.y, f.planetC.position.y);
        EXPECT_EQ(f.planetV.position.y, f.planetC.position.y);
        EXPECT_GE(f.planetC.position.y, -2.3f);
        EXPECT_LE(f.planetC.position.y, -0.7f);
        // Height and spin are shared values and compare exactly. The spacing gets a tolerance
        // because adding 5 to a swaying x can round.
        EXPECT_NEAR(f.planetV.position.x - f.planetC.position.x, 5.0f, 1e-5f);
        EXPECT_NEAR(f.planetC.position.x - f.planetP.position.x, 5.0f, 1e-5f);
        EXPECT_EQ(f.planetP.rotation.x, f.planetV.rotation.x);
        EXPECT_EQ(f.planetP.rotation.z, f.planetC.rotation.z);
    }
}

TEST(TunnelMotion, TunnelAndCandyAtTheEdgeTimes) {
    const TunnelFrame first = tunnelMotion(50000);
    // 0.02f lies slightly below 0.02, so the product falls about 2.2e-5 short of 1000. That is
    // less than half a float step there, so it rounds to exactly 1000.
    EXPECT_EQ(first.tunnel.rotation.x, -1000.0f);
    EXPECT_NEAR(first.tunnel.rotation.y, 54.777f, kNear);
    expectNear(first.tunnel.position, {0.273f, 21.917f, 0}, "tunnel at 50000");
    expectNear(first.candy.position, {0, 0.8f, -2.551f}, "candy at 50000");
    expectNear(first.candy.rotation, {-1000, 27.389f, 54.777f}, "candy turn at 50000");

    const TunnelFrame last = tunnelMotion(62999);
    EXPECT_NEAR(last.tunnel.rotation.x, -1259.98f, 0.01f);
    EXPECT_NEAR(last.tunnel.rotation.y, 4.009f, kNear);
    // The candy's turn about Z is the tunnel's turn about Y, the same value and not merely a close
    // one; its own turn about Y is half of that.
    EXPECT_EQ(last.candy.rotation.z, last.tunnel.rotation.y);

    // 50001 * 0.02f rounds to 1000.01996, not to the float nearest 1000.02.
    EXPECT_EQ(tunnelMotion(50001).tunnel.rotation.x, -1000.0199584960938f);
}

TEST(TunnelMotion, EachCreditMakesOneHumpInTurn) {
    // Each credit is tried at its first ms, its peak and its last ms. The first two last 4333 ms,
    // from 50000 and 54333, and peak about 2166 ms in; the third starts at 58666 and has one ms
    // more, to fill the window up to 63000.
    const struct {
        std::uint32_t t;
        int credit;
        float x;
        float scale;
    } cases[] = {
        {50000, 0, 0.75f, 0.0f},  {52166, 0, 0.75f, 1.0f},  {54332, 0, 0.75f, 0.00073f},
        {54333, 1, -0.65f, 0.0f}, {56500, 1, -0.65f, 1.0f}, {58665, 1, -0.65f, 0.00073f},
        {58666, 2, 0.8f, 0.0f},   {60833, 2, 0.8f, 1.0f},   {62999, 2, 0.8f, 0.00001f},
    };
    for (const auto& c : cases) {
        const TunnelFrame frame = tunnelMotion(c.t);
        EXPECT_EQ(frame.credit, c.credit) << c.t;
        EXPECT_EQ(frame.creditX, c.x) << c.t;
        EXPECT_EQ(frame.creditY, -0.7f) << c.t;
        EXPECT_NEAR(frame.creditScale, c.scale, 1e-5f) << c.t;
    }
    // The constant is a hair above pi / 4333, so the later humps start a
    // hair below 0: sin(8666 k) and sin(17332 k). The lowest point of the
    // window is the third credit's first ms.
    EXPECT_NEAR(tunnelMotion(54333).creditScale, -4.98701e-6f, 1e-11f);
    // The table's tolerance of 1e-5 would take both starts for 0, hence the far tighter one here.
    // This start lies twice as far below 0 as the one before.
    EXPECT_NEAR(tunnelMotion(58666).creditScale, -9.97402e-6f, 1e-11f);
    const float lowest = tunnelMotion(58666).creditScale;
    // Tries all 13000 ms of the window; the ASSERT stops at the first failure instead of reporting
    // thousands.
    for (std::uint32_t t = 50000; t < 63000; ++t) ASSERT_GE(tunnelMotion(t).creditScale, lowest) << t;
}

TEST(CandyMotion, BackdropAndFirstCopyAtTheEdgeTimes) {
    const struct {
        std::uint32_t t;
        float backdrop;  // degrees
        Vector3f position;
    } cases[] = {
        {63000, 1134.0f, {0.503f, 0.101f, -7.339f}},
        {75000, 1350.0f, {-3.715f, 1.951f, -9.866f}},
        {86999, 1565.982f, {2.654f, -2.978f, -10.360f}},
    };
    for (const auto& c : cases) {
        const CandyFrame frame = candyMotion(c.t);
        // The backdrop turns 0.018 degrees per ms: 63000 gives 1134 and 86999 gives 1565.982.
        EXPECT_NEAR(frame.backdropAngle, c.backdrop, 0.001f) << c.t;
        // The temporary string lives until the call has returned, so the pointer from c_str()
        // stays valid throughout it.
        expectNear(frame.candy.position, c.position, ("candy at " + std::to_string(c.t)).c_str());
    }
    // With x = 63000 * 0.006 = 378, the three angles are 3x, 7x and 5x.
    expectNear(candyMotion(63000).candy.rotation, {1134, 2646, 1890}, "turn at 63000");
    // x = t * 0.006f stored as a float: 63004 gives 378.02402, not 378.02399.
    EXPECT_EQ(candyMotion(63004).candy.rotation.x, 3.0f * 378.0240173339844f);
}

TEST(GreetingsMotion, PairsBackgroundAndPicturesAtTheEdgeTimes) {
    const GreetingsFrame first = greetingsMotion(87000);
    EXPECT_EQ(first.rotation.x, 3480.0f);
    expectNear(first.rotation, {3480, 9.855f, -11.309f}, "turn at 87000");
    EXPECT_NEAR(first.backgroundScaleX, 1.0888f, 0.0005f);
    EXPECT_NEAR(first.backgroundScaleY, 0.9519f, 0.0005f);
    // The pictures sit 2 to either side of a shared sway, here -0.070, at one depth; only their
    // heights differ.
    expectNear(first.leftPosition, {-2.070f, -0.468f, -5.230f}, "left at 87000");
    expectNear(first.rightPosition, {1.930f, -0.175f, -5.230f}, "right at 87000");

    const GreetingsFrame middle = greetingsMotion(100000);
    EXPECT_EQ(middle.rotation.x, 4000.0f);
    EXPECT_NEAR(middle.backgroundScaleX, 0.9067f, 0.0005f);
    EXPECT_NEAR(middle.backgroundScaleY, 1.0320f, 0.0005f);

    // b = t * 0.04f stored as a float: 87002 gives 3480.0798, not 3480.0801.
    EXPECT_EQ(greetingsMotion(87002).rotation.x, 3480.079833984375f);

    // Only b and g are rounded to float; c (the swing about Y and Z) and d
    // (the sway of the pictures) keep double precision. Rounded, c would move
    // the turn at 102300 by 1.6e-4 degrees, d the heights at 89109 by 2e-6.
    const GreetingsFrame swing = greetingsMotion(102300);
    // The tolerance is about two float steps at this size and far below the 1.6e-4 that a rounded
    // c would cause, so such a change fails here.
    EXPECT_NEAR(swing.rotation.y, 10.6864185f, 2e-6f);
    EXPECT_NEAR(swing.rotation.z, 10.5261793f, 2e-6f);
    const GreetingsFrame sway = greetingsMotion(89109);
    EXPECT_NEAR(sway.leftPosition.y, 0.376557916f, 2e-7f);
    EXPECT_NEAR(sway.rightPosition.y, -0.328943968f, 2e-7f);

    // The last ms of each pair and the first of the next: the changes fall at 96333 and 105666,
    // and from 115000 there is no pair, given as -1.
    const struct {
        std::uint32_t t;
        int pair;
    } pairs[] = {{87000, 0}, {96332, 0}, {96333, 1}, {105665, 1}, {105666, 2}, {114999, 2}, {115000, -1}};
    for (const auto& c : pairs) EXPECT_EQ(greetingsMotion(c.t).pair, c.pair) << c.t;
}

TEST(GreetingsMotion, PicturesKeepTheirSidesAndShareOneTurn) {
    for (std::uint32_t t = 87000; t < 115000; t += 613) {
        const GreetingsFrame f = greetingsMotion(t);
        EXPECT_NEAR(f.rightPosition.x - f.leftPosition.x, 4.0f, 1e-5f) << t;
        EXPECT_EQ(f.rightPosition.z, f.leftPosition.z) << t;
        // The limits are the full swings, 15 degrees for the turn and a tenth for the background's
        // width, tried at 46 times 613 ms apart.
        EXPECT_LE(std::abs(f.rotation.y), 15.0f);
        EXPECT_LE(std::abs(f.backgroundScaleX - 1.0f), 0.1f);
    }
}

}  // namespace

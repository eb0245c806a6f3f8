// The title, orbit and night motions against the positions the show is
// built around, with the single-precision constants of its formulas.
#include "scenes/Motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kNear = 0.0015f;  // the reference values are given to three decimals

void expectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
    EXPECT_NEAR(actual.z, expected.z, kNear) << what;
}

// Where the centre of a unit-square glow copy lands on the screen.
void expectCopyCentre(const GlowCopy& copy, float x, float y, const char* what)
{
    EXPECT_NEAR(copy.scale * copy.shiftX, x, kNear) << what;
    EXPECT_NEAR(copy.scale * copy.shiftY, y, kNear) << what;
}

TEST(TitleMotion, GlowCopiesGrowAndLeanWithTheMusic)
{
    const auto atStart = titleGlowCopies(0);
    for (int i = 0; i < kGlowCopies; ++i) {
        const float d = 1.0f + i / 6.0f;
        EXPECT_NEAR(atStart[i].scale, d, 1e-6f) << i;
        expectCopyCentre(atStart[i], d * i / 60.0f, -0.5f * d, "t = 0");
    }
    expectCopyCentre(atStart[9], 0.375f, -1.25f, "copy 9 at 0 ms");
    expectCopyCentre(titleGlowCopies(3500)[9], -0.353f, -1.124f, "copy 9 at 3500 ms");
    expectCopyCentre(titleGlowCopies(6999)[9], 0.291f, -1.487f, "copy 9 at 6999 ms");
    for (std::uint32_t t : {0u, 1234u, 6999u}) {
        const GlowCopy first = titleGlowCopies(t)[0];
        EXPECT_EQ(first.scale, 1.0f);
        EXPECT_EQ(first.shiftX, 0.0f);
        EXPECT_EQ(first.shiftY, -0.5f) << "copy 0 must cover the title at " << t;
    }
}

TEST(TitleMotion, AngleUsesTheSinglePrecisionFactor)
{
    // 3 * 0.0008f rounds below 0.0024f: the factor is the float nearest 0.0008.
    EXPECT_EQ(titleAngle(3), 0.0023999998811632395f);
    EXPECT_NE(titleAngle(3), 0.0024f);
    EXPECT_EQ(titleAngle(6999), static_cast<float>(6999.0 * static_cast<double>(0.0008f)));
    EXPECT_NEAR(titleAngle(6999), 5.5992f, 1e-4f);
}

TEST(OrbitMotion, PlanetsAtTheEdgeTimes)
{
    const PlanetFrame first = orbitMotion(7000);
    expectNear(first.skyRotation, {0, 0, 0}, "sky at 7000");
    expectNear(first.planetV.position, {6, -1, 0}, "V at 7000");
    expectNear(first.planetC.position, {-2.998f, -0.134f, 5.197f}, "C at 7000");
    expectNear(first.planetP.position, {-3.004f, -1.866f, -5.194f}, "P at 7000");
    expectNear(first.planetV.rotation, {0, 0, 15}, "V turn at 7000");
    expectNear(first.planetC.rotation, {15, 0, 0}, "C turn at 7000");
    expectNear(first.planetP.rotation, {15, 0, 0}, "P turn at 7000");

    const PlanetFrame middle = orbitMotion(18000);
    expectNear(middle.skyRotation, {22, -22, 0}, "sky at 18000");
    expectNear(middle.planetV.rotation, {-14.274f, 22, -12.979f}, "V turn (p, a, q) at 18000");
    expectNear(middle.planetC.rotation, {-12.979f, 22, -14.274f}, "C turn (q, a, p) at 18000");
    expectNear(middle.planetP.rotation, {-12.979f, 22, 14.274f}, "P turn (q, a, -p) at 18000");
    expectNear(middle.planetV.position, {-3.531f, -1.009f, 4.851f}, "V at 18000");
    expectNear(middle.planetC.position, {-2.438f, -1.862f, -5.482f}, "C at 18000");
    expectNear(middle.planetP.position, {5.967f, -0.130f, 0.628f}, "P at 18000");

    const PlanetFrame last = orbitMotion(29999);
    EXPECT_NEAR(last.skyRotation.x, 45.998f, kNear);
    expectNear(last.planetV.position, {-0.674f, -0.097f, -5.962f}, "V at 29999");
}

TEST(OrbitMotion, PlanetsStayOnTheirCircleAndBand)
{
    for (std::uint32_t t = 7000; t < 30000; t += 997) {
        const PlanetFrame f = orbitMotion(t);
        for (const Placement* planet : {&f.planetP, &f.planetV, &f.planetC}) {
            EXPECT_NEAR(std::hypot(planet->position.x, planet->position.z), 6.0f, 1e-4f) << t;
            EXPECT_GE(planet->position.y, -2.0f) << t;
            EXPECT_LE(planet->position.y, 0.0f) << t;
        }
    }
}

TEST(NightMotion, RowAtTheEdgeTimes)
{
    const PlanetFrame first = nightMotion(30000, 30000);
    // 30000 * 0.002f is not 60: the factor is the float nearest 0.002.
    EXPECT_EQ(first.skyRotation.x, 60.000003814697266f);
    EXPECT_EQ(first.skyRotation.y, -first.skyRotation.x);
    expectNear(first.planetC.rotation, {-8.049f, 300, 2.314f}, "spin at 30000");
    expectNear(first.planetP.position, {-5.358f, -0.785f, -7}, "P at 30000");
    expectNear(first.planetV.position, {4.642f, -0.785f, -7}, "V at 30000");
    expectNear(first.planetC.position, {-0.358f, -0.785f, -7}, "C at 30000");

    const PlanetFrame swaying = nightMotion(39999, 39999);
    expectNear(swaying.planetC.position, {0.653f, -1.037f, -7}, "C at 39999");

    const PlanetFrame still = nightMotion(40000, 40000);
    EXPECT_EQ(still.planetP.position.x, -5.0f);
    EXPECT_EQ(still.planetV.position.x, 5.0f);
    EXPECT_EQ(still.planetC.position.x, 0.0f);
    EXPECT_NEAR(still.planetC.position.y, -1.036f, kNear);

    const PlanetFrame last = nightMotion(49999, 49999);
    EXPECT_NEAR(last.planetC.position.y, -2.074f, kNear);
    expectNear(last.planetC.rotation, {13.692f, 499.99f, 14.471f}, "spin at 49999");
}

TEST(NightMotion, SwayFollowsTheSecondReadingAndAnglesTheFirst)
{
    const PlanetFrame split = nightMotion(39999, 40000);
    const PlanetFrame before = nightMotion(39999, 39999);
    EXPECT_EQ(split.planetC.position.x, 0.0f);
    EXPECT_EQ(split.planetC.position.y, before.planetC.position.y);
    EXPECT_EQ(split.planetC.rotation.y, before.planetC.rotation.y);
    EXPECT_EQ(split.skyRotation.x, before.skyRotation.x);
}

TEST(NightMotion, PlanetsShareHeightAndSpinAndKeepTheirSpacing)
{
    for (std::uint32_t t = 30000; t < 50000; t += 731) {
        const PlanetFrame f = nightMotion(t, t);
        EXPECT_EQ(f.planetP.position.y, f.planetC.position.y);
        EXPECT_EQ(f.planetV.position.y, f.planetC.position.y);
        EXPECT_GE(f.planetC.position.y, -2.3f);
        EXPECT_LE(f.planetC.position.y, -0.7f);
        EXPECT_NEAR(f.planetV.position.x - f.planetC.position.x, 5.0f, 1e-5f);
        EXPECT_NEAR(f.planetC.position.x - f.planetP.position.x, 5.0f, 1e-5f);
        EXPECT_EQ(f.planetP.rotation.x, f.planetV.rotation.x);
        EXPECT_EQ(f.planetP.rotation.z, f.planetC.rotation.z);
    }
}

}  // namespace

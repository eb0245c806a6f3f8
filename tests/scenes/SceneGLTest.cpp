// The loading picture, the flash and the title, orbit and night scenes drawn
// on the headless back end from a small archive of flat colours: where
// things land on the screen, and the GL state each hands to the next.
#include "app/Flash.h"
#include "app/ScreenQuad.h"
#include "assets/Multitexture.h"
#include "platform/sound/ClockSound.h"
#include "scenes/NightScene.h"
#include "scenes/OrbitScene.h"
#include "scenes/TitleScene.h"
#include "tests/scenes/ShowFixture.h"

namespace {

using namespace testarchive;

TEST(LoadingPicture, StandsUprightAsACentredSquareOverTheClearedScreen) {
    const auto& frame = show.loadingPicture;
    const int w = show.window->width, h = show.window->height;
    expectColour(at(frame, w / 2, h / 4), kLoadingTop, "upper half: texture rows near t = 1");
    expectColour(at(frame, w / 2, 3 * h / 4), kLoadingBottom, "lower half: texture row 0 at the bottom");
    // The square is 2 / 1.01 of the height wide: x from about 82 to 557 of 640.
    const ScreenPoint left = project(-1.0f, 0.0f, kScreenQuadZ);
    expectColour(at(frame, left.x - 4, h / 4), {0, 0, 0}, "left of the square");
    expectColour(at(frame, left.x + 4, h / 4), kLoadingTop, "just inside its left edge");
}

TEST(Flash, AddsItsLevelAndLeavesItsStateOnlyWhenItDraws) {
    handOver();
    glClear(GL_COLOR_BUFFER_BIT);
    setSoundClock(6500);  // level sin(pi / 4)
    flash(6000, 8000);
    expectColour(at(readFrame(), 10, 10), {180, 180, 180}, "a quarter into the window", 1);
    setSoundClock(7000);
    flash(6000, 8000);
    expectColour(at(readFrame(), show.window->width - 1, show.window->height - 1), {255, 255, 255}, "peak");

    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1_ARB);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_DEPTH_WRITEMASK), GL_TRUE);
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE);
    expectUnitState(GL_TEXTURE0_ARB, false, 0, "unit 0 after the flash");
    expectUnitState(GL_TEXTURE1_ARB, false, 0, "unit 1 after the flash");

    // Past its window the flash changes nothing, not even state.
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    setSoundClock(8001);
    flash(6000, 8000);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    expectColour(at(readFrame(), 10, 10), {0, 0, 0}, "after the window");
    handOver();
}

TEST(TitleScene, CopiesAddUpWhereTheyOverlapAndTheStateCarriesOn) {
    handOver();
    const auto frame = renderAt(*show.title, 0);
    const auto count = [](const Rgb& c, int n) {
        return Rgb{static_cast<std::uint8_t>(c.r * n), static_cast<std::uint8_t>(c.g * n),
                   static_cast<std::uint8_t>(c.b * n)};
    };
    // The title spans y from -1.5 to 0.5; every copy covers the middle.
    const ScreenPoint middle = project(0.0f, 0.0f, kScreenQuadZ);
    const Pixel centre = at(frame, middle.x, middle.y);
    expectColour(centre, {kTitle.r, 0, count(kGlow, 10).b}, "title plus ten copies");
    // Above the title at y = 0.8 only copies 4 to 9 reach (half-height 0.5 * scale).
    const ScreenPoint high = project(0.0f, 0.8f, kScreenQuadZ);
    expectColour(at(frame, high.x, high.y), count(kGlow, 6), "six copies above the title");

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0_ARB);
    expectUnitState(GL_TEXTURE0_ARB, true, show.title->glowTexture->glName, "unit 0 after the title");
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[3], 1.0f);
    handOver();
}

TEST(OrbitScene, PlanetStandsWhereItsOrbitPutsItAndTheSkyCoversTheRest) {
    handOver();
    const std::uint32_t t = 29999;
    const auto frame = renderAt(*show.orbit, t);
    const PlanetFrame motion = orbitMotion(t);
    const ScreenPoint v = project(motion.planetV.position);
    expectColour(at(frame, v.x, v.y), kPlanetV, "planet V almost straight ahead");
    expectColour(at(frame, 5, 5), kSky, "corner: the sky");

    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1_ARB);
    expectUnitState(GL_TEXTURE1_ARB, false, 0, "unit 1 after the orbit");
    expectUnitState(GL_TEXTURE0_ARB, true, show.orbit->palmTexture->glName, "the palm is drawn last");
}

TEST(OrbitScene, PlanetsPassInFrontInTurn) {
    handOver();
    // About 9.6 s the palm's planet crosses the middle of the view, about 20.1 s the cat's.
    const struct {
        std::uint32_t t;
        Placement PlanetFrame::*planet;
        Rgb colour;
    } crossings[] = {{9600, &PlanetFrame::planetP, kPlanetP}, {20100, &PlanetFrame::planetC, kPlanetC}};
    for (const auto& c : crossings) {
        const ScreenPoint p = project((orbitMotion(c.t).*c.planet).position);
        EXPECT_NEAR(p.x, show.window->width / 2, 4) << c.t;
        expectColour(at(renderAt(*show.orbit, c.t), p.x, p.y), c.colour, "crossing at " + std::to_string(c.t));
    }
}

TEST(NightScene, RowSwaysUntilFortySecondsThenStandsStill) {
    handOver();
    for (const std::uint32_t t : {38000u, 40300u}) {
        const auto frame = renderAt(*show.night, t);
        const PlanetFrame motion = nightMotion(t, t);
        const std::string when = " at " + std::to_string(t);
        expectColour(at(frame, project(motion.planetP.position).x, project(motion.planetP.position).y), kPlanetP,
                     "P" + when);
        expectColour(at(frame, project(motion.planetV.position).x, project(motion.planetV.position).y), kPlanetV,
                     "V" + when);
        expectColour(at(frame, project(motion.planetC.position).x, project(motion.planetC.position).y), kPlanetC,
                     "C" + when);
    }
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1_ARB);
    expectUnitState(GL_TEXTURE0_ARB, true, show.night->catTexture->glName, "the cat is drawn last");
}

TEST(NightScene, OwnFlashCoversTheMomentTheSwayStops) {
    handOver();
    const auto frame = renderAt(*show.night, 40000);
    expectColour(at(frame, show.window->width / 2, show.window->height / 2), {255, 255, 255}, "peak of its flash");
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    expectUnitState(GL_TEXTURE0_ARB, false, 0, "the flash's state");
}

TEST(NightScene, KeepsTheColourItDoesNotCover) {
    handOver();
    // Only depth is cleared: with the sky taken away for one frame, what no
    // planet covers keeps the colour of the frame before.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    Mesh* const sky = show.night->sky->mesh;
    show.night->sky->mesh = show.night->palm->mesh;
    const auto frame = renderAt(*show.night, 45000);
    show.night->sky->mesh = sky;
    expectColour(at(frame, 2, 2), {255, 0, 255}, "uncovered corner");
    const ScreenPoint c = project(nightMotion(45000, 45000).planetC.position);
    expectColour(at(frame, c.x, c.y), kPlanetC, "the middle planet still drawn");
}

}  // namespace

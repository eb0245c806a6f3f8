/*
 * Draws one frame of a scene at a given time with direct GL calls. drawFloor picks the scene's
 * function, which asks the scene's motion function, where it has one, for the positions at that
 * time and reads textures, meshes and display lists from the global scene objects. Those objects
 * must therefore exist before the first call. The helpers share GL's current matrix and active
 * texture unit, so the order of calls matters throughout. frameTimes supplies times to draw,
 * moving those that fall in a flash.
 */
#include "tools/bench/SceneFloors.h"

#include "app/Flash.h"
#include "app/Schedule.h"
#include "assets/Multitexture.h"
#include "platform/GL.h"
#include "scenes/CandyScene.h"
#include "scenes/GreetingsScene.h"
#include "scenes/LogoScene.h"
#include "scenes/Motion.h"
#include "scenes/NightScene.h"
#include "scenes/OrbitScene.h"
#include "scenes/TitleScene.h"
#include "scenes/TunnelScene.h"

const SceneSpan kSceneSpans[kSceneCount] = {
    {SceneId::title, "title", 101, 5999},    {SceneId::orbit, "orbit", 8001, 29749},
    {SceneId::night, "night", 30251, 47999}, {SceneId::tunnel, "tunnel", 52001, 61999},
    {SceneId::candy, "candy", 64001, 84999}, {SceneId::greetings, "greetings", 89001, 113999},
    {SceneId::logo, "logo", 116001, 119999},
};

namespace {

// Both ends of a window count as inside it. The shared windows are searched first, then the three
// that belong to the night and the greetings.
bool inFlash(std::uint32_t t) {
    const TimeWindow own[] = {{kNightFlashFirst, kNightFlashLast},
                              {kPairFlashes[0][0], kPairFlashes[0][1]},
                              {kPairFlashes[1][0], kPairFlashes[1][1]}};
    for (const TimeWindow& w : kFlashWindows)
        if (t >= w.first && t <= w.last) return true;
    for (const TimeWindow& w : own)
        if (t >= w.first && t <= w.last) return true;
    return false;
}

// Unit 0 on, its texture's colour replacing the incoming one; unit 1 off.
void plainTexturing() {
    // Unit 1 is handled first so that unit 0 is the active one on return; the glBindTexture calls
    // that follow depend on that.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_ARB));
    glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, static_cast<GLfloat>(GL_REPLACE));
    // With generation on, GL would replace the texture coordinates that the meshes and lists
    // supply.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

// GL applies the last call to a vertex first: it is turned about x, then y, then z, and only then
// moved. Another order would give another pose for the same angles.
void place(const Vector3f& position, const Vector3f& rotation) {
    glTranslatef(position.x, position.y, position.z);
    glRotatef(rotation.z, 0.0f, 0.0f, 1.0f);
    glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotation.x, 1.0f, 0.0f, 0.0f);
}

void drawMesh(const SceneObject& object) {
    glBindTexture(GL_TEXTURE_2D, object.texture->glName);
    object.mesh->draw();
}

void titleFloor(std::uint32_t t) {
    const auto& scene = *static_cast<TitleScene*>(titleScene);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    plainTexturing();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, scene.titleTexture->glName);
    glLoadIdentity();
    glTranslatef(0.0f, -0.5f, 0.0f);
    glCallList(scene.quadList);
    glBindTexture(GL_TEXTURE_2D, scene.glowTexture->glName);
    // The scale is issued before the shift, so the shift is scaled too: a copy with scale 2 and
    // shiftX 0.1 lands 0.2 from the centre. The matrix is reset for each copy, so copies do not
    // build on one another.
    for (const GlowCopy& copy : titleGlowCopies(t)) {
        glLoadIdentity();
        glScalef(copy.scale, copy.scale, 1.0f);
        glTranslatef(copy.shiftX, copy.shiftY, 0.0f);
        glCallList(scene.quadList);
    }
}

// A planet, then its figure in the planet's frame.
void planetAndFigure(const SceneObject& planet, const Placement& placement) {
    glLoadIdentity();
    place(placement.position, placement.rotation);
    drawMesh(planet);
    // No glLoadIdentity comes before this, so the figure moves and turns with its planet.
    // planet.next must not be null.
    place(planet.next->position, planet.next->rotation);
    drawMesh(*planet.next);
}

// The flag changes only the order in which the planets are drawn; the sky comes first either way.
void planetsFloor(const PlanetScene& scene, const PlanetFrame& frame, bool orbit) {
    plainTexturing();
    glLoadIdentity();
    place({0.0f, 0.0f, 0.0f}, frame.skyRotation);
    drawMesh(*scene.sky);
    if (orbit) {
        planetAndFigure(*scene.planetV, frame.planetV);
        planetAndFigure(*scene.planetC, frame.planetC);
        planetAndFigure(*scene.planetP, frame.planetP);
    } else {
        planetAndFigure(*scene.planetP, frame.planetP);
        planetAndFigure(*scene.planetV, frame.planetV);
        planetAndFigure(*scene.planetC, frame.planetC);
    }
}

void tunnelFloor(std::uint32_t t) {
    const auto& scene = *static_cast<TunnelScene*>(tunnelScene);
    const TunnelFrame frame = tunnelMotion(t);
    glClear(GL_DEPTH_BUFFER_BIT);
    plainTexturing();
    // The tunnel gets the far half of the depth range and the candy the near half, so the tunnel's
    // walls cannot hide the candy, however their positions overlap.
    glDepthRange(0.5, 1.0);
    glLoadIdentity();
    place(frame.tunnel.position, frame.tunnel.rotation);
    glScalef(2.0f, 2.0f, 2.0f);
    drawMesh(*scene.tunnel);
    glDepthRange(0.0, 0.5);
    glLoadIdentity();
    place(frame.candy.position, frame.candy.rotation);
    glScalef(0.5f, 0.5f, 0.5f);
    scene.envMapTexture->bindEyeLinear(1, 260.0f);
    // drawMesh binds on whichever unit is active, and the candy's own texture belongs on unit 0,
    // beside the environment map on unit 1.
    glActiveTextureARB(GL_TEXTURE0_ARB);
    drawMesh(*scene.candy);
    // Unit 1 goes off before the credit is drawn, or the environment map would be applied to that
    // quad as well.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_BLEND);
    // The credit's own colour acts as its mask: black leaves the frame as it was and white covers
    // it. A grey of 0.5 over white gives 0.25 + 0.5 = 0.75.
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    // The order is that of frame.credit, not of the names: 0 selects creditTexture2. The index
    // must stay within 0 to 2.
    Texture* const credits[] = {scene.creditTexture2, scene.creditTexture1, scene.creditTexture3};
    glBindTexture(GL_TEXTURE_2D, credits[frame.credit]->glName);
    glLoadIdentity();
    glTranslatef(frame.creditX, frame.creditY, 0.0f);
    glScalef(frame.creditScale, frame.creditScale, 1.0f);
    glCallList(scene.creditList);
}

void candyFloor(std::uint32_t t) {
    const auto& scene = *static_cast<CandyScene*>(candyScene);
    const CandyFrame frame = candyMotion(t);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The backdrop writes no depth, so nothing drawn after it can be hidden behind it.
    glDepthMask(GL_FALSE);
    glLoadIdentity();
    glRotatef(frame.backdropAngle, 0.0f, 0.0f, -1.0f);
    glCallList(scene.backdropList);
    glDepthMask(GL_TRUE);
    plainTexturing();
    glBindTexture(GL_TEXTURE_2D, scene.candyTexture->glName);
    glLoadIdentity();
    // The matrix is not reset between copies, so each is placed in the frame of the one before:
    // the third has been scaled by 0.9 * 0.9 = 0.81 and carries the placement three times.
    for (int copy = 0; copy < kCandyCopies; ++copy) {
        if (copy > 0) glScalef(0.9f, 0.9f, 0.9f);
        place(frame.candy.position, frame.candy.rotation);
        scene.candy->mesh->draw();
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLoadIdentity();
    glTranslatef(1.2f, -0.1f, 0.0f);
    glCallList(scene.pictureList);
}

void greetingsFloor(std::uint32_t t) {
    const auto& scene = *static_cast<GreetingsScene*>(greetingsScene);
    const GreetingsFrame frame = greetingsMotion(t);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_FALSE);
    glLoadIdentity();
    glScalef(frame.backgroundScaleX, frame.backgroundScaleY, 1.0f);
    glCallList(scene.backdropList);
    glDepthMask(GL_TRUE);
    plainTexturing();
    for (const int side : {0, 1}) {
        glLoadIdentity();
        place(side == 0 ? frame.leftPosition : frame.rightPosition, frame.rotation);
        // The objects lie in pairs, left then right: pair 1 uses indexes 2 and 3.
        drawMesh(*scene.greetObjects[2 * frame.pair + side]);
    }
}

void logoFloor() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glCallList(static_cast<LogoScene*>(logoScene)->logoList);
}

}  // namespace

// The first time is span.first and the last is span.last, before any move out of a flash: 3 times
// over 101 to 5999 give 101, 3050 and 5999. The product is taken in 64 bits so that a long span
// times a large index cannot wrap. A count of 1 divides by 1 and gives span.first.
void frameTimes(const SceneSpan& span, int count, std::uint32_t* times) {
    for (int i = 0; i < count; ++i) {
        std::uint32_t t =
            span.first + static_cast<std::uint32_t>(static_cast<std::uint64_t>(span.last - span.first) * i /
                                                    static_cast<std::uint64_t>(count > 1 ? count - 1 : 1));
        while (inFlash(t) && t < span.last) t += 500;
        times[i] = t;
    }
}

void drawFloor(SceneId id, std::uint32_t t) {
    switch (id) {
    case SceneId::title:
        titleFloor(t);
        break;
    case SceneId::orbit:
        planetsFloor(*static_cast<PlanetScene*>(orbitScene), orbitMotion(t), true);
        break;
    case SceneId::night:
        // planetsFloor clears nothing itself, so the night's depth is cleared here.
        glClear(GL_DEPTH_BUFFER_BIT);
        planetsFloor(*static_cast<PlanetScene*>(nightScene), nightMotion(t, t), false);
        break;
    case SceneId::tunnel:
        tunnelFloor(t);
        break;
    case SceneId::candy:
        candyFloor(t);
        break;
    case SceneId::greetings:
        greetingsFloor(t);
        break;
    case SceneId::logo:
        logoFloor();
        break;
    }
    // The title, tunnel and candy floors end with blending on, and planetsFloor never sets it, so
    // without this reset its planets would be blended into the frame.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
}

/*
 * Allocates the planets, their figures and the sky, wires them up in passes (mesh, texture, chain,
 * placement), and draws them. buildSet must run first, since the draw methods use the objects it
 * makes. On each draw the sky's rotation and a planet's placement are overwritten, while the
 * figures keep the offsets set here.
 */
#include "scenes/PlanetScene.h"

#include "assets/AssetLoad.h"
#include "platform/GL.h"
#include "scenes/InitState.h"

void PlanetScene::buildSet() {
    // Global state, set once at start-up; later inits change some of it.
    setInitState(true, GL_FRONT);
    glClearColor(0.0f, 0.5f, 0.5f, 1.0f);

    palm = new SceneObject();
    city = new SceneObject();
    planetP = new SceneObject();
    planetV = new SceneObject();
    planetC = new SceneObject();
    sky = new SceneObject();
    cat = new SceneObject();

    palm->mesh = loadMesh("palmier.w");
    city->mesh = loadMesh("ville.w");
    planetP->mesh = loadMesh("planete.w");
    // Both take what planetP holds at this moment, so its mesh must be loaded first.
    planetV->mesh = planetP->mesh;
    planetC->mesh = planetP->mesh;
    sky->mesh = loadMesh("sky.w");
    cat->mesh = loadMesh("chat.w");

    palmTexture = loadShowTexture("texture_palmier.raw");
    cityTexture = loadShowTexture("texture_ville.raw");
    planetPTexture = loadShowTexture("texture_planete_p.raw");
    planetVTexture = loadShowTexture("texture_planete_v.raw");
    planetCTexture = loadShowTexture("texture_planete_c.raw");
    skyTexture = loadShowTexture("texture_nuit.raw");
    catTexture = loadShowTexture("texture_chat.raw");

    for (Texture* texture :
         {palmTexture, cityTexture, planetPTexture, planetVTexture, planetCTexture, catTexture, skyTexture})
        texture->upload();

    city->texture = cityTexture;
    palm->texture = palmTexture;
    planetP->texture = planetPTexture;
    planetV->texture = planetVTexture;
    planetC->texture = planetCTexture;
    sky->texture = skyTexture;
    cat->texture = catTexture;

    planetP->next = palm;
    planetV->next = city;
    planetC->next = cat;

    // These are offsets in the planet's frame: the city sits 1.13 along y from its planet's origin
    // and follows it without being moved itself.
    city->position = {0.0f, 1.13f, 0.0f};
    city->rotation = {-90.0f, 0.0f, 0.0f};
    palm->position = {0.04f, 1.33f, 0.0f};
    cat->position = {-0.32f, 1.95f, 0.25f};
    cat->rotation = {-99.61f, 0.0f, 0.0f};
}

void PlanetScene::drawSky(const Vector3f& rotation) {
    glLoadIdentity();
    sky->rotation = rotation;
    sky->draw();
}

// Position and rotation are absolute, so nothing adds up from frame to frame; the figure follows
// through `next`.
void PlanetScene::drawPlaced(SceneObject& planet, const Placement& placement) {
    glLoadIdentity();
    planet.position = placement.position;
    planet.rotation = placement.rotation;
    planet.draw();
}

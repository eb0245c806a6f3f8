// What the orbit and night scenes have alike: each builds its own set of
// the same objects from the same archive members (nothing is shared between
// the two at run time) and draws them from the identity matrix each frame.
#pragma once

#include "app/Scene.h"
#include "assets/SceneObject.h"
#include "assets/Texture.h"
#include "scenes/Motion.h"

class PlanetScene : public Scene {
public:
    // Sizes as the member table gives them (ShowMembers.h); owned by the scene.
    Texture* palmTexture = nullptr;     // "texture_palmier.raw"
    Texture* cityTexture = nullptr;     // "texture_ville.raw"
    Texture* planetPTexture = nullptr;  // "texture_planete_p.raw"
    Texture* planetVTexture = nullptr;  // "texture_planete_v.raw"
    Texture* planetCTexture = nullptr;  // "texture_planete_c.raw"
    Texture* skyTexture = nullptr;      // "texture_nuit.raw"
    Texture* catTexture = nullptr;      // "texture_chat.raw"

    // Each figure is the next node of its planet, so it is drawn in the
    // planet's frame. The three planets share one mesh.
    SceneObject* palm = nullptr;
    SceneObject* city = nullptr;
    SceneObject* planetP = nullptr;  // -> palm
    SceneObject* planetV = nullptr;  // -> city
    SceneObject* planetC = nullptr;  // -> cat
    SceneObject* sky = nullptr;
    SceneObject* cat = nullptr;

protected:
    // The init both scenes run: global state (culling on, GL_BACK, depth
    // writes, white, fill, clear colour (0, 0.5, 0.5, 1)), then objects,
    // meshes, textures, uploads, chains and the figures' placements.
    void buildSet();
    // From the identity matrix: the sky turned by `rotation`.
    void drawSky(const Vector3f& rotation);
    // From the identity matrix: a planet placed, then its figure.
    static void drawPlaced(SceneObject& planet, const Placement& placement);
};

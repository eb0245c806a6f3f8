// One drawable node: a mesh placed, turned, scaled and textured on two units.
#pragma once

#include "assets/ResourceLedger.h"

#include "assets/Mesh.h"
#include "assets/Texture.h"

struct Vector3f {
    float x, y, z;
};

class SceneObject {
public:
    // Made with new, noted in the recording ledger, if any (ResourceLedger.h).
    static void* operator new(std::size_t size) { return ledger::allocateSceneObject(size); }
    static void operator delete(void* object) noexcept { ledger::deallocate(object); }

    SceneObject();

    void setRotation(float x, float y, float z);
    void setScale(float x, float y, float z);
    // Draws this node and every node reached through `next`.
    void draw();

    Mesh* mesh;
    Texture* texture;
    Texture* envTexture;
    Vector3f rotation;  // degrees about X, Y, Z
    Vector3f position;
    Vector3f scale;
    float envCombine;  // 260.0 = GL_ADD
    SceneObject* next;
};

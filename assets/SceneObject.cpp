#include "assets/SceneObject.h"

#include "assets/Multitexture.h"
#include "platform/GL.h"

namespace {

// 1 / factor, formed in double from the 32-bit factor and stored as float.
GLfloat inverse(float factor) { return static_cast<GLfloat>(1.0 / factor); }

void placeNode(const SceneObject& node) {
    glTranslatef(node.position.x, node.position.y, node.position.z);
    // Z first on the matrix: a vertex turns about X, then Y, then Z.
    glRotatef(node.rotation.z, 0.0f, 0.0f, 1.0f);
    glRotatef(node.rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(node.rotation.x, 1.0f, 0.0f, 0.0f);
    glScalef(node.scale.x, node.scale.y, node.scale.z);
}

void setUpUnits(const SceneObject& node) {
    if (node.texture != nullptr) {
        node.texture->bindOnUnit(0);
    } else {
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glDisable(GL_TEXTURE_2D);
    }
    // Generation stays on unit 1 once an envTexture was bound there.
    if (node.envTexture != nullptr) {
        node.envTexture->bindEyeLinear(1, node.envCombine);
    } else {
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
    }
}

// A zero factor becomes 1 in the node itself, so the division never fails;
// whatever was drawn after it under this matrix stays collapsed.
void takeBackScale(SceneObject& node) {
    if (node.scale.x == 0.0f) node.scale.x = 1.0f;
    if (node.scale.y == 0.0f) node.scale.y = 1.0f;
    if (node.scale.z == 0.0f) node.scale.z = 1.0f;
    glScalef(inverse(node.scale.x), inverse(node.scale.y), inverse(node.scale.z));
}

}  // namespace

SceneObject::SceneObject()
    : mesh(nullptr),
      texture(nullptr),
      envTexture(nullptr),
      rotation{0.0f, 0.0f, 0.0f},
      position{0.0f, 0.0f, 0.0f},
      scale{1.0f, 1.0f, 1.0f},
      // 260 is GL_ADD: an environment texture brightens the object's own
      // colour (a highlight) instead of replacing it.
      envCombine(260.0f),
      next(nullptr) {}

void SceneObject::setRotation(float x, float y, float z) { rotation = {x, y, z}; }

void SceneObject::setScale(float x, float y, float z) { scale = {x, y, z}; }

// Translations and rotations of the chain stay on the modelview matrix; only
// the scales are taken back. Leaves texture unit 1 active.
void SceneObject::draw() {
    for (SceneObject* node = this; node != nullptr; node = node->next) {
        placeNode(*node);
        setUpUnits(*node);
        if (node->mesh != nullptr) node->mesh->draw();
        takeBackScale(*node);
    }
}

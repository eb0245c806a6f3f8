/*
 * Counts live textures, meshes and scene objects, and lets one ledger at a time collect closures
 * that free what is built. Allocation raises the count and, while the shared recording pointer is
 * set, adds a closure holding the address and the release function for its type. Running the
 * closures deletes the objects, which leads back through deallocate and lowers the count.
 */
#include "assets/ResourceLedger.h"

#include "assets/Mesh.h"
#include "assets/SceneObject.h"
#include "assets/Texture.h"
#include "platform/GL.h"

#include <new>
#include <utility>

namespace {

ResourceLedger* recording = nullptr;
std::size_t liveObjects = 0;

// The object at `memory` is freed as what it was built as: it has been
// constructed by the time a release runs, as nothing is released while it
// is being built.
void releaseTexture(void* memory) {
    auto* texture = static_cast<Texture*>(memory);
    if (texture->glName != 0) {
        const GLuint name = texture->glName;
        glDeleteTextures(1, &name);
    }
    delete[] texture->pixels;
    delete texture;
}

// Mesh declares no destructor, so a plain delete would leave its arrays and display list behind;
// they go first, while the fields can still be read.
void releaseMesh(void* memory) {
    auto* mesh = static_cast<Mesh*>(memory);
    if (mesh->displayList != 0) glDeleteLists(mesh->displayList, 1);
    delete[] mesh->vertices;
    delete[] mesh->normals;
    delete[] mesh->faces;
    delete mesh;
}

void releaseSceneObject(void* memory) { delete static_cast<SceneObject*>(memory); }

void* allocate(std::size_t size, void (*release)(void*)) {
    void* memory = ::operator new(size);
    ++liveObjects;
    if (recording != nullptr) recording->add([memory, release] { release(memory); });
    return memory;
}

}  // namespace

ResourceLedger::ResourceLedger(ResourceLedger&& other) noexcept : releases_(std::move(other.releases_)) {
    other.releases_.clear();
    // Without this the pointer would go on naming the moved-from ledger, and new notes would land
    // there.
    if (recording == &other) recording = this;
}

ResourceLedger& ResourceLedger::operator=(ResourceLedger&& other) noexcept {
    if (this != &other) {
        stop();
        // The releases held here until now are dropped without being run.
        releases_ = std::move(other.releases_);
        other.releases_.clear();
        if (recording == &other) recording = this;
    }
    return *this;
}

ResourceLedger::~ResourceLedger() { stop(); }

void ResourceLedger::record() { recording = this; }

void ResourceLedger::stop() {
    // Only the current recorder is cleared: after a.record() and b.record(), a.stop() leaves b
    // recording.
    if (recording == this) recording = nullptr;
}

void ResourceLedger::add(std::function<void()> release) { releases_.push_back(std::move(release)); }

void ResourceLedger::release() {
    std::vector<std::function<void()>> releases;
    // Emptying the member first keeps the walk valid if a release adds to this ledger.
    releases.swap(releases_);
    for (auto it = releases.rbegin(); it != releases.rend(); ++it) (*it)();
}

std::uint32_t newDisplayList() {
    const GLuint list = glGenLists(1);
    if (list != 0 && recording != nullptr) recording->add([list] { glDeleteLists(list, 1); });
    return list;
}

std::size_t liveAssetObjects() { return liveObjects; }

namespace ledger {

void* allocateTexture(std::size_t size) { return allocate(size, releaseTexture); }
void* allocateMesh(std::size_t size) { return allocate(size, releaseMesh); }
void* allocateSceneObject(std::size_t size) { return allocate(size, releaseSceneObject); }

void deallocate(void* object) noexcept {
    if (object == nullptr) return;
    --liveObjects;
    ::operator delete(object);
}

}  // namespace ledger

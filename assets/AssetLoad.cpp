/*
 * Turns archive members into textures and meshes and keeps the name of the first failure in
 * file-wide state. The show texture loaders look the name up in the member table and then go
 * through loadTexture, which, like loadMesh, reads from whatever assetArchive() returns at that
 * moment. A failed load still returns an object, so callers learn of it only through
 * firstAssetFailure(), until clearAssetFailures() resets the record.
 */
#include "assets/AssetLoad.h"

#include "assets/Archive.h"
#include "assets/MeshText.h"
#include "assets/ShowFilePaths.h"
#include "assets/ShowMembers.h"

#include <cstddef>
#include <string>

namespace {

std::string gArchive;  // empty: the show's own archive, found by showFile
std::string gFirstFailure;
// A separate flag, because a null name is recorded as "" and would otherwise look like no failure.
bool gFailed = false;

void recordFailure(const char* name) {
    if (gFailed) return;
    gFailed = true;
    gFirstFailure = name != nullptr ? name : "";
}

}  // namespace

void setAssetArchive(const char* path) { gArchive = path != nullptr ? path : ""; }

const char* assetArchive() {
    // Static so that the returned pointer outlives the call; the next lookup overwrites the
    // string.
    static std::string found;
    if (!gArchive.empty()) return gArchive.c_str();
    found = showFile(kArchiveName);
    return found.c_str();
}

Texture* loadTexture(const char* name, int edge, int components, bool clamp) {
    ArchiveBlock block = loadFromArchive(name, assetArchive());
    // Widened before multiplying, so the product is not computed in int: edge 256 with 3
    // components needs 196608 bytes, and a block of 196607 is refused.
    std::size_t needed =
        static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge) * static_cast<std::size_t>(components);
    if (block.data == nullptr || block.size < needed) {
        recordFailure(block.damaged.empty() ? name : block.damaged.c_str());
        return new Texture(nullptr, edge, components, clamp);
    }
    // A block of exactly the image's size becomes the texture's own copy;
    // a longer one is copied from and released on return.
    if (block.size == needed) return new Texture(std::move(block.data), edge, components, clamp);
    return new Texture(block.data.get(), edge, components, clamp);
}

Texture* loadShowTexture(const char* name) {
    const ShowMember* member = findShowMember(name);
    if (member == nullptr || !member->isImage()) {
        recordFailure(name);
        return new Texture(nullptr, 1, 3, true);
    }
    return loadTexture(name, member->edge, member->components, true);
}

Texture* loadUploadedShowTexture(const char* name) {
    Texture* texture = loadShowTexture(name);
    texture->upload();
    return texture;
}

Mesh* loadMesh(const char* name) {
    ArchiveBlock block = loadFromArchive(name, assetArchive());
    MeshText text;
    std::string problem;
    if (block.data == nullptr ||
        !readMeshText(reinterpret_cast<const char*>(block.data.get()), block.size, text, problem)) {
        recordFailure(block.damaged.empty() ? name : block.damaged.c_str());
        return new Mesh(MeshText{});
    }
    return new Mesh(std::move(text));
}

const char* firstAssetFailure() { return gFailed ? gFirstFailure.c_str() : nullptr; }

void clearAssetFailures() {
    gFailed = false;
    gFirstFailure.clear();
}

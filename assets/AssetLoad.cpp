#include "assets/AssetLoad.h"

#include "assets/Archive.h"
#include "assets/MeshText.h"

#include <cstddef>
#include <string>

namespace {

std::string gArchive = kArchiveName;
std::string gFirstFailure;
bool gFailed = false;

void recordFailure(const char* name) {
    if (gFailed) return;
    gFailed = true;
    gFirstFailure = name != nullptr ? name : "";
}

}  // namespace

void setAssetArchive(const char* path) { gArchive = path != nullptr ? path : kArchiveName; }

const char* assetArchive() { return gArchive.c_str(); }

Texture* loadTexture(const char* name, int edge, int components, bool clamp) {
    ArchiveBlock block = loadFromArchive(name, gArchive.c_str());
    std::size_t needed = static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge) *
                         static_cast<std::size_t>(components);
    if (block.data == nullptr || block.size < needed) {
        recordFailure(block.damaged.empty() ? name : block.damaged.c_str());
        return new Texture(nullptr, edge, components, clamp);
    }
    // A block of exactly the image's size becomes the texture's own copy;
    // a longer one is copied from and released on return.
    if (block.size == needed) return new Texture(std::move(block.data), edge, components, clamp);
    return new Texture(block.data.get(), edge, components, clamp);
}

Texture* loadUploadedTexture(const char* name, int edge, int components, bool clamp) {
    Texture* texture = loadTexture(name, edge, components, clamp);
    texture->upload();
    return texture;
}

Mesh* loadMesh(const char* name) {
    ArchiveBlock block = loadFromArchive(name, gArchive.c_str());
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

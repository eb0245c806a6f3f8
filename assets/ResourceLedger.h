// What a set of scenes builds, noted while it is built, for a tool that
// replaces the set while it runs (the viewer's reload) and must free the
// set it replaces. While a ledger records, every Texture, Mesh and
// SceneObject made with `new` and every display list made by
// newDisplayList is noted in it; release() frees them all, their GL
// textures and display lists too. The show never records: its scenes and
// what they own live until the process ends. Single-threaded, with the
// rendering context current.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class ResourceLedger {
public:
    ResourceLedger() = default;
    ResourceLedger(const ResourceLedger&) = delete;
    ResourceLedger& operator=(const ResourceLedger&) = delete;
    // A recording ledger records on where it was moved to.
    ResourceLedger(ResourceLedger&& other) noexcept;
    ResourceLedger& operator=(ResourceLedger&& other) noexcept;
    // Stops recording, and frees nothing: what it noted lives on.
    ~ResourceLedger();

    // Notes what is built from now until stop(). One ledger records at a time.
    void record();
    void stop();
    // Adds a release of the caller's (the scenes themselves, whose types the
    // ledger does not know). Releases run newest first.
    void add(std::function<void()> release);
    // Frees everything noted, newest first, and forgets it.
    void release();
    // How many things it holds to free.
    std::size_t size() const { return releases_.size(); }

private:
    std::vector<std::function<void()>> releases_;
};

// A display list name from glGenLists(1) (0 when GL has none), noted in the
// recording ledger, if any, to be deleted with it.
std::uint32_t newDisplayList();

// Textures, meshes and scene objects made with `new` and not yet deleted,
// in this process: what a replaced set that was not freed leaves behind.
std::size_t liveAssetObjects();

namespace ledger {

// Called by the class-specific allocation of Texture, Mesh and SceneObject.
void* allocateTexture(std::size_t size);
void* allocateMesh(std::size_t size);
void* allocateSceneObject(std::size_t size);
void deallocate(void* object) noexcept;

}  // namespace ledger

// The show's meshes, each built by its own function.
#pragma once

#include "tools/content/geometry/MeshBuilder.h"

#include <string>
#include <vector>

namespace content {

// Which way the faces of a mesh should look, for tests and previews.
enum class Facing {
    outwards,       // a closed body: faces look away from its inside
    towardsCentre,  // the sky: faces look at the origin
    towardsTube,    // the tunnel: faces look at the ring through the tube's middle
    bothSides,      // a panel that shows a face to either side
};

struct MeshAsset {
    const char* name;  // archive member
    MeshBuilder (*make)();
    const char* texture;  // the picture the show puts on it
    Facing facing;
    const char* description;
};

const std::vector<MeshAsset>& meshAssets();
const MeshAsset* findMeshAsset(const std::string& name);

MeshBuilder makePlanetMesh();
MeshBuilder makeSkyMesh();
MeshBuilder makePalmMesh();
MeshBuilder makeCityMesh();
MeshBuilder makeCatMesh();
MeshBuilder makeTunnelMesh();
MeshBuilder makeCandyMesh();
MeshBuilder makeCardMesh();

// The tunnel's ring and tube radii (mesh units, before the scene's scale of 2).
inline constexpr float kTunnelRing = 11.0f;
inline constexpr float kTunnelTube = 1.8f;

}  // namespace content

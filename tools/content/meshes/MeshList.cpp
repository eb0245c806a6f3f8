/*
 * Ties each mesh's archive name to the function that builds it, the picture it wears and the way
 * its faces should look, and finds entries by name. Entries hold a function pointer, so listing or
 * searching them builds no geometry; that happens when a caller invokes `make`.
 */
#include "tools/content/meshes/Meshes.h"

namespace content {

const std::vector<MeshAsset>& meshAssets() {
    // Made on the first call and kept until the program ends, so references and pointers to
    // entries stay valid for callers.
    static const std::vector<MeshAsset> list = {
        {"palmier.w", makePalmMesh, "texture_palmier.raw", Facing::outwards,
         "palm tree: leaning ringed trunk, seven arching two-sided fronds, three coconuts; 0.8 tall, foot at y = "
         "-0.36"},
        {"ville.w", makeCityMesh, "texture_ville.raw", Facing::outwards,
         "city: ten blocks and a spired tower on a curved plaza 0.84 across, Z up, planet centre at z = -1.13"},
        {"chat.w", makeCatMesh, "texture_chat.raw", Facing::outwards,
         "cat: sitting ginger cat 0.75 tall (body, haunches, head, ears, muzzle, legs, paws, curled tail), Z up"},
        {"planete.w", makePlanetMesh, "texture_planete_p.raw", Facing::outwards,
         "planet: globe of radius 1, 36 x 24 segments, the picture wrapped once around"},
        {"sky.w", makeSkyMesh, "texture_nuit.raw", Facing::towardsCentre,
         "sky: ball of radius 40 built from a cube, faces inwards, the star tile on each of its six sides"},
        {"tunnel.w", makeTunnelMesh, "texture_tunnel.raw", Facing::towardsTube,
         "tunnel: torus about X, ring radius 11, tube radius 1.8, faces into the tube, wall tile 12 x 2 times"},
        {"vudurer.w", makeCandyMesh, "texture_vudurer.raw", Facing::outwards,
         "candy: round striped body along X with two twisted, pleated, flaring wrapper ends; 1.9 long"},
        {"brindolet.w", makeCardMesh, "texture_greets_1.raw", Facing::bothSides,
         "greetings card: 3 x 3 panel 0.06 thick, the picture upright on the front and, after a flip about X, on the "
         "back"},
    };
    return list;
}

// Compares the whole member name, extension included: "chat.w" finds the cat, "chat" finds
// nothing. An unknown name gives nullptr, which callers must check before use.
const MeshAsset* findMeshAsset(const std::string& name) {
    for (const MeshAsset& a : meshAssets()) {
        if (name == a.name) return &a;
    }
    return nullptr;
}

}  // namespace content

// Any bytes through the mesh reader: it must stay inside the text, and what
// it accepts must be safe to compile.
#include "assets/MeshText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MeshText mesh;
    std::string problem;
    bool accepted = readMeshText(reinterpret_cast<const char*>(data), size, mesh, problem);
    if (accepted != problem.empty()) __builtin_trap();
    if (!accepted) return 0;
    for (int f = 0; f < mesh.faceCount; ++f) {
        if (!meshFaceIndicesValid(mesh.faces[f], mesh.vertexCount)) __builtin_trap();
    }
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.normals[v].w != 1.0f) __builtin_trap();
    }
    return 0;
}

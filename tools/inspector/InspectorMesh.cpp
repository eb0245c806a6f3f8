/*
 * Reports on one mesh text: its counts, its bounding box and notes on odd data. The file is read
 * whole within a size limit, then parsed; only a mesh the parser accepts is summarised and
 * measured. A refusal goes to both streams and ends in status 1, while notes leave the status at
 * 0.
 */
#include "tools/inspector/Inspector.h"

#include "assets/MeshText.h"
#include "tools/files/SafeFiles.h"

#include <algorithm>
#include <cfloat>

namespace inspector {
namespace {

// Far above the show's largest mesh text; the reader takes no more counts
// than such a text can hold.
constexpr std::uint64_t kMaxMeshBytes = 64u << 20;

// Starts inverted, so the first point added sets both ends. With no points it stays inverted,
// hence the caller's check for vertices.
struct Bounds {
    float low[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float high[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};

    void add(const MeshVector& v) {
        const float xyz[3] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) {
            // The running value comes first in min and max, so a NaN coordinate compares false and
            // leaves the bounds as they were.
            low[i] = std::min(low[i], xyz[i]);
            high[i] = std::max(high[i], xyz[i]);
        }
    }
};

struct MeshSummary {
    int quads = 0;
    int triangles = 0;  // in the display list: one per triangle, two per quadrilateral
    int zeroNormals = 0;
    int unusedVertices = 0;
};

MeshSummary summarise(const MeshText& mesh) {
    MeshSummary summary;
    std::vector<bool> used(mesh.vertexCount, false);
    for (int f = 0; f < mesh.faceCount; ++f) {
        const MeshFace& face = mesh.faces[f];
        // A fourth corner of -1 marks a triangle. Ten faces, four of them quadrilaterals, give 6 +
        // 4 * 2 = 14 triangles.
        bool quad = face.corners[3] != -1;
        summary.quads += quad ? 1 : 0;
        summary.triangles += quad ? 2 : 1;
        // Corners index `used` unchecked, so each must already lie in 0 to vertexCount - 1.
        for (int k = 0; k < (quad ? 4 : 3); ++k) used[face.corners[k]] = true;
    }
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const MeshVector& n = mesh.normals[v];
        // An exact test: -0.0 counts as zero, a tiny normal does not.
        if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) ++summary.zeroNormals;
        if (!used[v]) ++summary.unusedVertices;
    }
    return summary;
}

}  // namespace

int inspectMesh(const Args& args, std::ostream& out, std::ostream& err) {
    std::vector<unsigned char> bytes;
    std::string error;
    if (!readBoundedFile(args[0], kMaxMeshBytes, bytes, error)) return fail(err, error);
    MeshText mesh;
    std::string problem;
    if (!readMeshText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), mesh, problem)) {
        out << "problems: " << problem << "\n";
        return fail(err, args[0] + ": refused: " + problem);
    }
    MeshSummary summary = summarise(mesh);
    out << "vertices: " << mesh.vertexCount << "\nfaces: " << mesh.faceCount << " (" << summary.quads
        << " quadrilaterals)\ntriangles: " << summary.triangles << "\n";
    if (mesh.vertexCount > 0) {
        Bounds bounds;
        for (int v = 0; v < mesh.vertexCount; ++v) bounds.add(mesh.vertices[v]);
        out << "bounds: (" << bounds.low[0] << ", " << bounds.low[1] << ", " << bounds.low[2] << ") to ("
            << bounds.high[0] << ", " << bounds.high[1] << ", " << bounds.high[2] << ")\n";
    }
    out << "problems: none";
    if (summary.zeroNormals > 0) out << " (notes: " << summary.zeroNormals << " zero normals)";
    if (summary.unusedVertices > 0) out << " (notes: " << summary.unusedVertices << " vertices in no face)";
    out << "\n";
    return 0;
}

}  // namespace inspector

#include "assets/Mesh.h"

#include "assets/MeshText.h"
#include "assets/Multitexture.h"
#include "platform/GL.h"
#include "platform/Win32.h"

#include <utility>

namespace {

MeshText readOrEmpty(const char* text, std::size_t length) {
    MeshText mesh;
    std::string problem;
    if (!readMeshText(text, length, mesh, problem)) mesh = MeshText{};
    return mesh;
}

}  // namespace

Mesh::Mesh(const char* text, std::size_t length) : Mesh(readOrEmpty(text, length)) {}

// The arrays are owned by the mesh for the life of the process, like the
// list; nothing reads them once the list is compiled.
Mesh::Mesh(MeshText&& text)
    : vertexCount(text.vertexCount),
      faceCount(text.faceCount),
      vertices(text.vertices.release()),
      normals(text.normals.release()),
      faces(text.faces.release()),
      displayList(0) {
    if (vertices == nullptr || normals == nullptr || faces == nullptr) {
        vertexCount = 0;
        faceCount = 0;
    }
    compile();
}

void Mesh::compile() {
    displayList = glGenLists(1);
    if (displayList == 0) {
        MessageBoxA(nullptr, "Display List Couldn't be created", "oups", MB_OK);
        return;
    }
    glNewList(displayList, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    static constexpr int kCorners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (std::uint16_t f = 0; f < faceCount; ++f) {
        const MeshFace& face = faces[f];
        // Faces come from the reader, which refuses bad indices; a face built
        // by hand with one is left out rather than read out of bounds.
        if (!meshFaceIndicesValid(face, vertexCount)) continue;
        int triangles = face.corners[3] == -1 ? 1 : 2;
        for (int t = 0; t < triangles; ++t) {
            for (int k : kCorners[t]) {
                glMultiTexCoord2fARB(GL_TEXTURE0_ARB, face.texCoords[k][0], face.texCoords[k][1]);
                glVertex3fv(&vertices[face.corners[k]].x);
            }
        }
    }
    glEnd();
    glEndList();
}

void Mesh::draw() { glCallList(displayList); }

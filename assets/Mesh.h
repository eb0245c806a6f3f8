// A mesh read from the ".w" text and compiled into one display list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct MeshVector {
    float x, y, z, w;
};

struct MeshFace {
    std::int32_t corners[4];  // the fourth is -1 for a triangle
    float texCoords[4][2];    // (u, 1 - v) per corner
};

class Mesh {
public:
    // Reads the text and compiles the display list (needs the context).
    Mesh(const char* text, std::size_t length);

    void draw();

    std::uint16_t vertexCount;
    std::uint16_t faceCount;
    MeshVector* vertices;
    MeshVector* normals;
    MeshFace* faces;
    std::uint32_t displayList;
};

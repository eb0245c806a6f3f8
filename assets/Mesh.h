// A mesh read from the ".w" text and compiled into one display list.
#pragma once

#include "assets/ResourceLedger.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct MeshText;

struct MeshVector {
    float x, y, z, w;
};

struct MeshFace {
    std::int32_t corners[4];  // the fourth is -1 for a triangle
    float texCoords[4][2];    // (u, 1 - v) per corner
};

static_assert(sizeof(MeshVector) == 16, "a mesh vector is four floats");
static_assert(sizeof(MeshFace) == 48, "a face is four indices and four pairs");

class Mesh {
public:
    // Made with new, noted in the recording ledger, if any (ResourceLedger.h).
    static void* operator new(std::size_t size) { return ledger::allocateMesh(size); }
    static void operator delete(void* object) noexcept { ledger::deallocate(object); }

    // Reads the text and compiles the display list (needs the context). A
    // text the reader refuses (see MeshText.h) gives an empty mesh: no
    // vertices, no faces, an empty list.
    Mesh(const char* text, std::size_t length);
    // Takes over the arrays of a text already read, and compiles them.
    explicit Mesh(MeshText&& text);

    void draw();

    std::uint16_t vertexCount;
    std::uint16_t faceCount;
    MeshVector* vertices;
    MeshVector* normals;
    MeshFace* faces;
    std::uint32_t displayList;

private:
    void compile();
};

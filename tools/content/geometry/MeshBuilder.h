// Meshes as the ".w" text holds them: positions with one unit normal each,
// and faces of three or four corners, each corner with its own texture
// coordinate. Coordinates are picture coordinates (u to the right, v down
// from the top row of the picture), the way the text stores them.
#pragma once

#include "tools/content/geometry/Math3D.h"

#include <string>
#include <vector>

namespace content {

struct Corner {
    int vertex = 0;
    float u = 0, v = 0;
};

struct Face {
    int count = 3;
    Corner corners[4];
};

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
// The rectangle shrunk by half a texel of a picture `edge` texels wide, so
// that clamped sampling never reaches the black border.
UvRect insetHalfTexel(UvRect r, int edge);
// A sub-rectangle of a picture given in texels.
UvRect texelRect(float x0, float y0, float x1, float y1, int edge);

struct SurfacePoint {
    Vec3 position;
    Vec3 normal;  // the side the faces should show
};

class MeshBuilder {
public:
    int addVertex(Vec3 position, Vec3 normal);
    // Faces are turned, if needed, so that they are counter-clockwise seen
    // from the side their corners' normals point to.
    void addTriangle(Corner a, Corner b, Corner c);
    void addQuad(Corner a, Corner b, Corner c, Corner d);

    // A surface sampled at (cols + 1) x (rows + 1) points; surface(a, b) for a,
    // b in 0..1 gives the point, a maps to u0..u1 and b to v0..v1. Corners that
    // coincide (poles, tips) are merged, so such quads become triangles.
    template <class F>
    void addGrid(int cols, int rows, UvRect uv, F&& surface);

    // Everything of `other`, moved by `transform` (normals turned with it).
    void append(const MeshBuilder& other, const Mat4& transform);

    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Face>& faces() const { return faces_; }

    // The ".w" text: LF line ends, one space between values on a line.
    std::string toText() const;

private:
    void addFace(int count, const Corner* corners);
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Face> faces_;
};

template <class F>
void MeshBuilder::addGrid(int cols, int rows, UvRect uv, F&& surface) {
    std::vector<int> index(static_cast<std::size_t>((cols + 1) * (rows + 1)));
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            const SurfacePoint p = surface(static_cast<float>(i) / static_cast<float>(cols),
                                           static_cast<float>(j) / static_cast<float>(rows));
            index[static_cast<std::size_t>(j * (cols + 1) + i)] = addVertex(p.position, p.normal);
        }
    }
    const auto corner = [&](int i, int j) {
        return Corner{index[static_cast<std::size_t>(j * (cols + 1) + i)],
                      uv.u0 + (uv.u1 - uv.u0) * static_cast<float>(i) / static_cast<float>(cols),
                      uv.v0 + (uv.v1 - uv.v0) * static_cast<float>(j) / static_cast<float>(rows)};
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) addQuad(corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j));
    }
}

// Locale-free decimal text of a value: at most six decimals, no trailing zeros.
std::string formatNumber(float value);

}  // namespace content

// A small software renderer for previews: perspective, back faces culled
// (counter-clockwise is front, as in the show), depth test LEQUAL, clamped
// bilinear textures and the show's blend modes. No lighting, like the show.
#pragma once

#include "tools/content/drawing/Plane.h"
#include "tools/content/geometry/Math3D.h"
#include "tools/content/geometry/MeshBuilder.h"

namespace content {

enum class Blend { none, add, alpha, srcColour };

struct DrawState {
    Blend blend = Blend::none;
    bool depthTest = true;
    bool depthWrite = true;
    bool cull = true;
    float depthNear = 0.0f, depthFar = 1.0f;  // glDepthRange
};

class Canvas {
public:
    Canvas(int width, int height, Rgb clear = {});

    // The show's projection: 90 degrees vertical, near 0.5, far -80.
    Mat4 projection() const { return projection_; }
    void setProjection(const Mat4& projection) { projection_ = projection; }
    void clearDepth();
    // Draws the mesh under `modelview` with `texture` (null: white).
    void draw(const MeshBuilder& mesh, const Image* texture, const Mat4& modelview, const DrawState& state = {});
    // The picture, shrunk by a whole factor (supersampled previews).
    Image picture(int shrink = 1) const;

private:
    struct ScreenVertex;
    void triangle(const ScreenVertex* v, const Image* texture, const DrawState& state);
    int width_, height_;
    Mat4 projection_;
    Image colour_;
    std::vector<float> depth_;
};

// The show's screen quad: corners (x0, y0) .. (x1, y1) at z, texture (0, 0)
// at the bottom left to (1, 1) at the top right, counter-clockwise.
MeshBuilder screenQuad(float x0, float y0, float x1, float y1, float z);

}  // namespace content

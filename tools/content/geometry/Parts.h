// Solid parts for building figures: surfaces given as functions, with their
// normals found numerically and turned to face away from a reference point,
// so every part shows its outside.
#pragma once

#include "tools/content/geometry/MeshBuilder.h"

#include <functional>
#include <vector>

namespace content {

using SurfaceFn = std::function<Vec3(float a, float b)>;

// A closed or open surface on a grid; `inside(a, b)` is a point the surface
// faces away from (a centre or an axis point).
void addSurface(MeshBuilder& m, int cols, int rows, UvRect uv, const SurfaceFn& at, const SurfaceFn& inside);

// An ellipsoid; a runs once around Z starting at +Y (so the -Y side sits at
// a = 0.5, the middle of the picture's rectangle), b from the top (+Z) down.
void addEllipsoid(MeshBuilder& m, Vec3 centre, Vec3 radii, int cols, int rows, UvRect uv);

// A surface of revolution about the Z axis through `base`: profile points
// (height, radius) from bottom to top; a radius of 0 closes an end.
struct ProfilePoint {
    float height, radius;
};
void addLathe(MeshBuilder& m, Vec3 base, const std::vector<ProfilePoint>& profile, Vec3 squash, int cols, UvRect uv);

// A tube along a path of points with a radius at each; the ends are closed
// to points. a runs around the tube, b along the path.
void addTube(MeshBuilder& m, const std::vector<Vec3>& path, const std::vector<float>& radii, int cols, UvRect uv);

// A box with its bottom centre at `base`, each side mapped with `uvSide`
// scaled to the side's size (texels per unit `density` of a picture `edge`
// wide, from the rectangle's top left), the top with `uvTop`.
struct BoxSkin {
    UvRect side;
    UvRect top;
    float density;  // picture fraction per unit length on the sides
};
void addBox(MeshBuilder& m, Vec3 base, Vec3 size, const BoxSkin& skin);

// A pyramid of `sides` faces over a regular base (closed by its base).
void addPyramid(MeshBuilder& m, Vec3 base, float radius, float height, int sides, float turn, UvRect uv);

// A thin double-sided strip: the same surface twice, `thickness` apart,
// one side looking up its normal with `uvTop`, the other down with `uvBottom`.
void addLeaf(MeshBuilder& m, int cols, int rows, const SurfaceFn& at, const SurfaceFn& up, float thickness,
             UvRect uvTop, UvRect uvBottom);

}  // namespace content

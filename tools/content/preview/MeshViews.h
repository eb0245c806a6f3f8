// A sheet of four views of one mesh with its picture, from where the show's
// viewer can see it: around a body, or from inside the sky and the tunnel.
#pragma once

#include "tools/content/drawing/Plane.h"
#include "tools/content/meshes/Meshes.h"

namespace content {

Image meshViews(const MeshBuilder& mesh, const Image* texture, Facing facing);

// The modelview of a scene node: translate, then turn about Z, Y, X (degrees).
Mat4 nodeMatrix(Vec3 position, Vec3 rotation);

}  // namespace content

// The one mapping between a sphere and its picture, shared by the planet
// and sky meshes and the pictures painted for them: a from 0 to 1 runs once
// around the Y axis, b from 0 (top, +Y) to 1 (bottom, -Y).
#pragma once

#include "tools/content/geometry/Math3D.h"

#include <cmath>

namespace content {

inline Vec3 spherePoint(float a, float b) {
    const float phi = a * 6.28318531f, theta = b * 3.14159265f;
    return {std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi)};
}

// Texel (column, row) of a picture `edge` texels wide whose texel centres
// sit on the sphere's seam and poles: the first and last columns are the
// same meridian.
inline Vec3 sphereTexelPoint(int column, int row, int edge) {
    const float last = static_cast<float>(edge - 1);
    return spherePoint(static_cast<float>(column) / last, static_cast<float>(row) / last);
}

}  // namespace content

// Texture lookups as the show's textures behave: bilinear, GL_CLAMP with a
// transparent black border, t = 0 at the bottom row of the picture.
#pragma once

#include "tools/content/drawing/Plane.h"

namespace content {

struct Texel {
    Rgb colour;
    float alpha = 0;
};

Texel sampleClamped(const Image& image, float s, float t);

}  // namespace content

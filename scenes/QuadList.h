// Display lists of the screen quad (see drawScreenQuad) with the texture
// state the scenes record in front of it.
#pragma once

#include "assets/Texture.h"

#include <cstdint>

enum class UnitOne {
    asFound,          // the list leaves texture unit 1 as it finds it
    off,              // the list turns 2D texturing off on unit 1 first
    offThenUnitZero,  // as off, then selects unit 0 again before the bind
};

// Compiles, without drawing: unit 1 as asked, then `texture` (if any) bound
// with bindOnUnit(0), then the quad with corners +-half. Returns the list's
// name (0 when GL had none to give).
std::uint32_t compileQuadList(Texture* texture, UnitOne unitOne, float half = 1.0f);

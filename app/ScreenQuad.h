// The screen quad that the loading picture, most scenes and (with other
// corners) the flash and the candy backdrop draw.
#pragma once

// The plane of the screen quad and of the flash: the float nearest -1.01.
// With the 90-degree field of view it shows from y = -1.01 to 1.01.
inline constexpr float kScreenQuadZ = -1.01f;

// One GL_QUADS primitive, corners (+-half, +-half) at kScreenQuadZ,
// counter-clockwise, unit-0 coordinates (0, 0) to (1, 1) with t = 0 at the
// bottom. Issues glBegin/glEnd itself; may be compiled into a display list.
// The candy scene's backdrop is the one with half = 3.
void drawScreenQuad(float half = 1.0f);

// The global GL state that the scene inits set once at start-up; each later
// init sees what the earlier ones left, and the last one's settings are the
// ones the whole show draws with.
#pragma once

#include "platform/GL.h"

// Face culling on or off (with back faces as the ones culled), depth writes
// on, current colour white, and polygon mode fill for `fillFaces`.
void setInitState(bool culling, GLenum fillFaces);

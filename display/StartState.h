// The GL state the window starts every show with, apart from what follows
// its size (viewport, scissor box, projection): identity texture and
// modelview matrices on the current unit, filled polygons, depth test
// (LEQUAL) and writes on, texturing on, blending off with the usual
// alpha factors, no face culling (back faces when it is on), white colour,
// black clear colour. DemoWindow::setDefaultState sets it with the size's
// state; tools that draw a frame out of order put it back from here.
#pragma once

void setStartState();

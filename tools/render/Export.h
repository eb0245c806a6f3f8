// Frame-exact export of a stretch of the show (see ExportPlan.h): each frame
// is drawn by exactly one main-loop pass on this thread, the GL thread, while
// another thread encodes the frames before it, through a small bounded queue.
#pragma once

#include "tools/render/ExportPlan.h"

// Runs the export from the working directory and returns the program's exit
// code. Every failure, and an interruption by SIGTERM, SIGINT or SIGHUP, is
// one line on stderr and leaves no file under the asked name (frames already
// written stay).
// Each frame is drawn `supersample` times the size on each axis (ShowRenderer.h).
int exportShow(const ExportPlan& plan, int width, int height, int supersample = 1);

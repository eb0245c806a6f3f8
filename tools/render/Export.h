// Frame-exact export of a stretch of the show (see ExportPlan.h): each frame
// is drawn by exactly one main-loop pass in one of `jobs` worker processes
// (WorkerPool.h), every frame byte for byte what a single renderer draws,
// whatever the number of workers; a video is encoded here, in order.
#pragma once

#include "tools/render/ExportPlan.h"

// Runs the export from the working directory and returns the program's exit
// code. Every failure, and an interruption by SIGTERM, SIGINT or SIGHUP, is
// one line on stderr and leaves no file under the asked name (frames already
// written stay).
// Each frame is drawn `supersample` times the size on each axis (ShowRenderer.h).
int exportShow(const ExportPlan& plan, int width, int height, int supersample = 1, int jobs = 1);

// The processors this process may run on: the default number of workers.
int usableCores();

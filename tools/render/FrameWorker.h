// One worker of an export (WorkerPool.h): a process of its own, forked from
// the exporting process, with its own headless GL context and the show's own
// start-up. It draws the frames it is told, one at a time, each by one pass
// of the main loop; before a frame that does not follow the one it drew
// last, it first draws unseen what makes its colour buffer and GL state
// those of a single renderer at that point (WarmUp.h), so that every frame
// is, byte for byte, the one a single renderer draws.
// What it does with a frame: a video's picture goes, as 4:2:0 (Yuv420.h),
// into the slot of shared memory it is told; a frames export's picture it
// writes itself as a PNG file; --null's it drops.
#pragma once

#include "tools/render/ExportPlan.h"

#include <cstddef>
#include <cstdint>

// What every worker knows from the fork on.
struct WorkerJob {
    ExportPlan plan;
    int width = 640;
    int height = 480;
    int supersample = 1;
    std::uint8_t* slots = nullptr;  // video: the shared picture slots
    std::size_t slotBytes = 0;      // yuv420Bytes(width, height)
    int rasterThreads = 0;          // the software GL's threads; 0: its own choice
    int parent = 0;                 // the exporting process's id
};

// From the exporting process: draw `frame` (into `slot`, for a video).
struct WorkerCommand {
    std::int64_t frame = 0;
    std::int32_t slot = -1;
};

// To the exporting process, each smaller than a pipe writes in one piece.
struct WorkerReply {
    enum Kind : std::int32_t { ready, drawn, failed };
    Kind kind = ready;
    std::int64_t frame = -1;
    std::int64_t bytes = 0;  // frames: the size of the file written
    char reason[480] = {};   // failed: one line, why
};

// The messages whole, each in one write (smaller than a pipe takes at once)
// and read whole: false when the other end has gone.
[[nodiscard]] bool sendMessage(int fd, const WorkerCommand& command);
[[nodiscard]] bool sendMessage(int fd, const WorkerReply& reply);
[[nodiscard]] bool receiveMessage(int fd, WorkerCommand& command);
[[nodiscard]] bool receiveMessage(int fd, WorkerReply& reply);

// The worker's life, in the forked process: the show's start-up, a `ready`
// (or `failed`) reply, then a `drawn` reply to each command read from
// `commands`, until that pipe closes. Ends the process (_exit), 0 when the
// pipe closed, 1 after a failure it replied.
[[noreturn]] void runFrameWorker(const WorkerJob& job, int commands, int replies);

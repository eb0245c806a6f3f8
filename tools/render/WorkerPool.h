// The exporting process's side of an export: its workers (FrameWorker.h),
// each a process forked from this one, and what they are told to draw
// (FrameSchedule.h). For a video the pictures come back through slots of
// memory shared with the workers, a fixed number of them (the frames in
// flight), and leave, in order, to the encoder on a thread of their own;
// the workers of a frames export write their files themselves.
#pragma once

#include "tools/render/FrameWorker.h"

#include <poll.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FrameSchedule;

class WorkerPool {
public:
    WorkerPool() = default;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    // Ends the workers still running.
    ~WorkerPool();

    // Forks `workers` workers for `job`, with `window` picture slots for a
    // video (job.slotBytes each) and chunks of `chunk` frames. Call before
    // this process starts any thread: what a fork copies of a process with
    // threads is not safe to use. False with a reason when it cannot.
    [[nodiscard]] bool start(const WorkerJob& job, int workers, std::int64_t window, std::int64_t chunk,
                             std::string& error);

    enum class Outcome { done, failed, stopped };
    // For a video: each picture (4:2:0 in one block) in order, on the
    // encoder's thread; false with a reason stops the export.
    using Take = std::function<bool(std::int64_t frame, const std::uint8_t* picture, std::string& error)>;
    // Now and then, on this thread: frames done (for a video, taken by the
    // encoder) and the bytes of the files written.
    using Report = std::function<void(std::int64_t done, std::int64_t bytes)>;
    // Draws the plan to its end, to the first failure (a worker's or
    // take's, in `error`), or until `stop` is set by a signal handler.
    Outcome run(const Take& take, const Report& report, const volatile std::sig_atomic_t& stop, std::string& error);

    std::int64_t done() const { return done_; }
    std::int64_t bytes() const { return bytes_; }

private:
    struct Worker {
        int pid = -1;
        int commands = -1;  // our end: we write
        int replies = -1;   // our end: we read
        bool ready = false;
        bool busy = false;
        std::int64_t frame = -1;  // the frame being drawn
        std::int32_t slot = -1;   // and its slot
    };
    struct Shared;

    void takeInOrder(Shared& shared, const Take& take, std::int64_t total);
    void handOut(FrameSchedule& schedule, Shared& shared);
    bool readReplies(const std::vector<pollfd>& watched, Shared& shared, std::string& error);
    bool forkWorker(std::vector<int>& ours, std::string& error);
    void endWorkers(bool orderly);
    // Frames a worker that was told to stop still finished (frames export).
    void countLastFrames(Worker& worker);
    std::string endedWhy(Worker& worker);

    WorkerJob job_;
    std::vector<Worker> workers_;
    std::int64_t window_ = 0, chunk_ = 1;
    std::uint8_t* slots_ = nullptr;
    std::size_t slotsBytes_ = 0;
    std::int64_t done_ = 0, bytes_ = 0;
};

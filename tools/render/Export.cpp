#include "tools/render/Export.h"

#include "tools/files/AtomicFile.h"
#include "tools/render/FrameSound.h"
#include "tools/render/Progress.h"
#include "tools/render/Segment.h"
#include "tools/render/VideoFile.h"
#include "tools/render/WorkerPool.h"
#include "tools/render/Yuv420.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A video's frames in flight: this many picture slots a worker.
constexpr std::int64_t kSlotsPerWorker = 8;
// A video's chunks: as long as a worker's share of the slots, so that every
// worker has frames to draw while the encoder waits for the earliest.
constexpr std::int64_t kVideoChunk = kSlotsPerWorker;
// Other exports take frames in any order: chunks of an eighth of a worker's
// share, within these bounds (a chunk's first frame may cost a warm-up).
constexpr std::int64_t kShortestChunk = 8;
constexpr std::int64_t kLongestChunk = 240;

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) { stopSignal = signal; }

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "vrok-render: %s\n", reason.c_str());
    return 1;
}

// The video: pictures and, after each, the tune up to the end of its frame,
// at the plan's sample rate; a piece of an export has pictures alone.
class VideoConsumer {
public:
    explicit VideoConsumer(const ExportPlan& plan) : plan_(plan) {}

    bool prepare(int width, int height, std::string& error) {
        if (!plan_.segment && !sound_.open(plan_, error)) return false;
        if (!file_.open(plan_.target, error)) return false;
        VideoSettings settings;
        settings.width = width;
        settings.height = height;
        settings.fps = plan_.fps;
        settings.sampleRate = plan_.sampleRate;
        settings.quality = plan_.quality;
        settings.sound = !plan_.segment;
        if (plan_.segment) settings.comment = segmentComment(plan_);
        if (!video_.open(file_, settings, error)) return false;
        if (!plan_.segment) {
            const auto source = [this](float* left, float* right, int most) { return sound_.next(left, right, most); };
            video_.startSound(source, sound_.mostPerFrame());
        }
        return true;
    }

    // The picture of `frame` and the sound up to the end of its frame.
    bool take(std::int64_t frame, const std::uint8_t* picture, std::string& error) {
        return video_.addPicture(picture, error) &&
               (plan_.segment || video_.addSoundBefore(soundSamplesFor(plan_, frame + 1), error));
    }

    bool finish(std::string& error) { return video_.finish(error) && file_.commit(error); }

    std::int64_t bytesWritten() const { return video_.bytesWritten(); }
    std::int64_t picturesWritten() const { return video_.picturesWritten(); }

    // The finished file's size; into a device or FIFO, what went into it.
    std::int64_t size() const {
        struct stat info {};
        if (stat(plan_.target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_size;
        return video_.bytesWritten();
    }

private:
    const ExportPlan& plan_;
    FrameSound sound_;
    AtomicFile file_;
    VideoFile video_;
};

// Our numbered frames: six digits and ".png".
bool isFrameName(const char* name) {
    for (int i = 0; i < 6; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return std::strcmp(name + 6, ".png") == 0;
}
// The frames folder holds no numbered frames of an earlier run: with
// `force`, those (regular files only) are removed; without, the export is
// refused. Nothing else in the folder is touched.
bool readyFramesFolder(const std::string& folder, bool force, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fd < 0 ? nullptr : fdopendir(fd);
    if (listing == nullptr) {
        error = "cannot write frames into " + folder + ": " + std::strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(listing, &closedir);
    std::vector<std::string> frames;
    while (const dirent* entry = readdir(listing))
        if (isFrameName(entry->d_name)) frames.emplace_back(entry->d_name);
    if (frames.empty()) return true;
    if (!force) {
        error = "cannot write frames into " + folder + ": it holds frames of an earlier run (--force removes them)";
        return false;
    }
    // All are looked at before any is removed: a name of ours that is not
    // a file (a folder, a link, a device) stops it with nothing removed.
    for (const std::string& name : frames) {
        struct stat info {};
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            error = "cannot remove " + folder + "/" + name + ": not a frame file";
            return false;
        }
    }
    for (const std::string& name : frames) {
        const std::string shown = folder + "/" + name;
        if (unlinkat(fd, name.c_str(), 0) != 0) {
            error = "cannot remove " + shown + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

int interrupted(const ExportPlan& plan, std::int64_t written, std::int64_t total) {
    const std::string what = plan.kind == ExportPlan::Kind::video    ? "no video written"
                             : plan.kind == ExportPlan::Kind::frames ? std::to_string(written) + " of " +
                                                                           std::to_string(total) + " frames written"
                                                                     : "stopped";
    fail("interrupted; " + what);
    return 128 + stopSignal;
}

// The software GL's rasterizer threads of each worker: the cores shared out.
int rasterThreadsEach(int workers) {
    return workers <= 1 ? 0 : std::max(1, usableCores() / workers);
}

}  // namespace

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

int exportShow(const ExportPlan& plan, int width, int height, int supersample, int jobs) {
    catchStopSignals();
    std::string error;
    if (plan.kind == ExportPlan::Kind::frames && !readyFramesFolder(plan.target, plan.force, error))
        return fail(error);

    const std::int64_t total = frameCount(plan);
    const int workers = static_cast<int>(std::clamp<std::int64_t>(jobs, 1, total));
    WorkerJob job;
    job.plan = plan;
    job.width = width;
    job.height = height;
    job.supersample = supersample;
    job.rasterThreads = rasterThreadsEach(workers);
    const bool video = plan.kind == ExportPlan::Kind::video;
    if (video) job.slotBytes = yuv420Bytes(width, height);
    const std::int64_t chunk =
        video ? kVideoChunk : std::clamp(total / (8 * workers), kShortestChunk, kLongestChunk);
    // The workers are forked first, before the encoder starts its threads.
    WorkerPool pool;
    if (!pool.start(job, workers, kSlotsPerWorker * workers, chunk, error)) return fail(error);
    VideoConsumer consumer(plan);
    if (video && !consumer.prepare(width, height, error))
        return stopSignal != 0 ? interrupted(plan, 0, 0) : fail(error);

    Progress progress(total, plan.fps);
    const auto take = [&](std::int64_t frame, const std::uint8_t* picture, std::string& why) {
        return consumer.take(frame, picture, why);
    };
    const auto report = [&](std::int64_t done, std::int64_t bytes) {
        if (video)
            progress.update(done, consumer.bytesWritten(), consumer.picturesWritten());
        else
            progress.update(done, plan.kind == ExportPlan::Kind::frames ? bytes : -1, done);
    };
    const WorkerPool::Outcome outcome = pool.run(take, report, stopSignal, error);
    if (outcome == WorkerPool::Outcome::failed) return progress.abort(), fail(error);
    if (outcome == WorkerPool::Outcome::stopped) {
        progress.abort();
        return interrupted(plan, pool.done(), total);
    }
    // What is said matches what is on disk: once the video is being
    // completed, a stop request has nothing left to stop.
    if (stopSignal != 0) return progress.abort(), interrupted(plan, pool.done(), total);
    if (video && !consumer.finish(error)) {
        progress.abort();
        return stopSignal != 0 ? interrupted(plan, 0, 0) : fail(error);
    }
    const std::int64_t size = video ? consumer.size() : plan.kind == ExportPlan::Kind::frames ? pool.bytes() : -1;
    progress.finish(total, plan.kind == ExportPlan::Kind::null ? std::string("(nothing written)") : plan.target,
                    size);
    return 0;
}

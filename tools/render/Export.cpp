#include "tools/render/Export.h"

#include "assets/DataFiles.h"
#include "tools/files/AtomicFile.h"
#include "tools/render/FrameQueue.h"
#include "tools/render/OfflineTune.h"
#include "tools/render/Png.h"
#include "tools/render/Progress.h"
#include "tools/render/ShowRenderer.h"
#include "tools/render/SoundTrack.h"
#include "tools/render/VideoFile.h"
#include "tools/startup/StartupReport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kQueuedFrames = 3;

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

// Bytes written so far and the frames they hold.
struct Written {
    std::int64_t bytes = -1;  // -1: nothing is written
    std::int64_t frames = 0;
};

// What happens to each frame on the consumer's thread, and at the end; how
// much is written, asked from the GL thread.
struct Consumer {
    std::function<bool(const Frame&, std::string&)> take;
    std::function<bool(std::string&)> finish;
    std::function<Written()> written;
};

// The video: pictures and, after each, the tune up to the end of its frame,
// at the plan's sample rate.
class VideoConsumer {
public:
    explicit VideoConsumer(const ExportPlan& plan) : plan_(plan) {}

    bool prepare(int width, int height, std::string& error) {
        // A tune the show would refuse is refused in the words of every mode.
        if (!tune_.open(showFile(kTuneName), error)) {
            error = startupFailure(kMusicProblem);
            return false;
        }
        if (!file_.open(plan_.target, error)) return false;
        tune_.skip(sampleAt(plan_.from));
        const auto source = [this](float* left, float* right, int count) { tune_.render(left, right, count); };
        if (!track_.open(source, plan_.sampleRate, error)) return false;
        VideoSettings settings;
        settings.width = width;
        settings.height = height;
        settings.fps = plan_.fps;
        settings.sampleRate = plan_.sampleRate;
        settings.quality = plan_.quality;
        const std::size_t chunk = static_cast<std::size_t>(plan_.sampleRate / plan_.fps + 2);
        left_.resize(chunk);
        right_.resize(chunk);
        return video_.open(file_, settings, error);
    }

    Consumer consumer() {
        return {[this](const Frame& frame, std::string& error) {
                    if (!video_.addPicture(frame.pixels.data(), error)) return false;
                    const std::int64_t until = soundSamplesFor(plan_, frame.index + 1);
                    const int count = static_cast<int>(until - samples_);
                    track_.render(left_.data(), right_.data(), count);
                    samples_ = until;
                    return video_.addSound(left_.data(), right_.data(), count, error);
                },
                [this](std::string& error) { return video_.finish(error) && file_.commit(error); },
                [this] { return Written{video_.bytesWritten(), video_.picturesWritten()}; }};
    }

    // The finished file's size; into a device or FIFO, what went into it.
    std::int64_t size() const {
        struct stat info {};
        if (stat(plan_.target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_size;
        return video_.bytesWritten();
    }

private:
    const ExportPlan& plan_;
    OfflineTune tune_;
    SoundTrack track_;
    AtomicFile file_;
    VideoFile video_;
    std::vector<float> left_, right_;
    std::int64_t samples_ = 0;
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

// `bytes` and `frames` count what is written, for the progress line.
Consumer framesConsumer(const ExportPlan& plan, int width, int height, std::atomic<std::int64_t>& bytes,
                        std::atomic<std::int64_t>& frames) {
    return {[&plan, width, height, &bytes, &frames](const Frame& frame, std::string& error) {
                const std::string path = frameFilePath(plan.target, frame.index);
                if (!writePng(path, bgraToRgb(frame.pixels.data(), width, height), &error)) return false;
                struct stat info {};
                if (stat(path.c_str(), &info) == 0) bytes += info.st_size;
                ++frames;
                return true;
            },
            [](std::string&) { return true; }, [&bytes, &frames] { return Written{bytes, frames}; }};
}

Consumer nullConsumer() {
    return {[](const Frame&, std::string&) { return true; }, [](std::string&) { return true; },
            [] { return Written{}; }};
}

int interrupted(const ExportPlan& plan, std::int64_t written, std::int64_t total) {
    const std::string what = plan.kind == ExportPlan::Kind::video    ? "no video written"
                             : plan.kind == ExportPlan::Kind::frames ? std::to_string(written) + " of " +
                                                                           std::to_string(total) + " frames written"
                                                                     : "stopped";
    fail("interrupted; " + what);
    return 128 + stopSignal;
}

}  // namespace

int exportShow(const ExportPlan& plan, int width, int height, int supersample) {
    catchStopSignals();
    std::string error;
    if (plan.kind == ExportPlan::Kind::frames && !readyFramesFolder(plan.target, plan.force, error))
        return fail(error);
    VideoConsumer video(plan);
    if (plan.kind == ExportPlan::Kind::video && !video.prepare(width, height, error))
        return stopSignal != 0 ? interrupted(plan, 0, 0) : fail(error);

    ShowRenderer show;
    if (!show.start(width, height, supersample, error)) return error.empty() ? 1 : fail(error);
    std::atomic<std::int64_t> frameBytes{0}, framesWritten{0};
    const Consumer consumer = plan.kind == ExportPlan::Kind::video ? video.consumer()
                              : plan.kind == ExportPlan::Kind::frames
                                  ? framesConsumer(plan, width, height, frameBytes, framesWritten)
                                  : nullConsumer();

    const std::int64_t total = frameCount(plan);
    FrameQueue queue(kQueuedFrames, static_cast<std::size_t>(width) * height * 4);
    std::atomic<std::int64_t> done{0};
    std::string consumerError;
    bool consumerFailed = false;
    // Set once every frame is taken and the result is complete on disk: from
    // then on a stop request has nothing left to stop.
    bool finished = false;
    std::thread worker([&] {
        while (Frame* frame = queue.takeFilled()) {
            if (!consumer.take(*frame, consumerError)) {
                consumerFailed = true;
                queue.abandon();
                return;
            }
            done = frame->index + 1;
            queue.giveBack(frame);
        }
        if (done != total || stopSignal != 0) return;
        if (consumer.finish(consumerError))
            finished = true;
        else
            consumerFailed = true;
    });

    Progress progress(total, plan.fps);
    for (std::int64_t n = 0; n < total && stopSignal == 0; ++n) {
        Frame* frame = queue.takeEmpty();
        if (frame == nullptr) break;
        frame->index = n;
        frame->t = frameTime(plan, n);
        show.pass(frame->t);
        show.readBgra(frame->pixels.data());
        queue.passFilled(frame);
        const Written written = consumer.written();
        progress.update(done, written.bytes, written.frames);
    }
    if (stopSignal != 0)
        queue.abandon();
    else
        queue.close();
    worker.join();

    // What is said matches what is on disk: a video is there exactly when
    // `finished` is set, whether or not a stop request came meanwhile.
    if (consumerFailed) return progress.abort(), fail(consumerError);
    if (!finished) {
        progress.abort();
        return interrupted(plan, done, total);
    }
    const std::int64_t size = plan.kind == ExportPlan::Kind::video ? video.size() : consumer.written().bytes;
    progress.finish(total, plan.kind == ExportPlan::Kind::null ? std::string("(nothing written)") : plan.target,
                    size);
    return 0;
}

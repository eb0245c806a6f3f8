#include "tools/render/Export.h"

#include "assets/DataFiles.h"
#include "tools/files/AtomicFile.h"
#include "tools/render/FrameQueue.h"
#include "tools/render/OfflineTune.h"
#include "tools/render/Png.h"
#include "tools/render/Progress.h"
#include "tools/render/ShowRenderer.h"
#include "tools/render/VideoFile.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kQueuedFrames = 3;
constexpr const char* kTuneName = "zavora.xm";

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

// What happens to each frame on the consumer's thread, and at the end.
struct Consumer {
    std::function<bool(const Frame&, std::string&)> take;
    std::function<bool(std::string&)> finish;
};

// The video: pictures and, after each, the tune up to the end of its frame.
class VideoConsumer {
public:
    explicit VideoConsumer(const ExportPlan& plan) : plan_(plan) {}

    bool prepare(int width, int height, std::string& error) {
        if (!tune_.open(showFile(kTuneName), error) || !file_.open(plan_.target, error)) return false;
        tune_.skip(sampleAt(plan_.from));
        VideoSettings settings;
        settings.width = width;
        settings.height = height;
        settings.fps = plan_.fps;
        settings.sampleRate = kSoundRate;
        const std::size_t chunk = static_cast<std::size_t>(kSoundRate / plan_.fps + 2);
        left_.resize(chunk);
        right_.resize(chunk);
        return video_.open(file_.fd(), file_.tempPath(), settings, error);
    }

    Consumer consumer() {
        return {[this](const Frame& frame, std::string& error) {
                    if (!video_.addPicture(frame.pixels.data(), error)) return false;
                    const std::int64_t until = soundSamplesFor(plan_, frame.index + 1);
                    const int count = static_cast<int>(until - samples_);
                    tune_.render(left_.data(), right_.data(), count);
                    samples_ = until;
                    return video_.addSound(left_.data(), right_.data(), count, error);
                },
                [this](std::string& error) { return video_.finish(error) && file_.commit(error); }};
    }

private:
    const ExportPlan& plan_;
    OfflineTune tune_;
    AtomicFile file_;
    VideoFile video_;
    std::vector<float> left_, right_;
    std::int64_t samples_ = 0;
};

Consumer framesConsumer(const ExportPlan& plan, int width, int height) {
    return {[&plan, width, height](const Frame& frame, std::string& error) {
                char name[32];
                std::snprintf(name, sizeof name, "/%06lld.png", static_cast<long long>(frame.index));
                const std::string path = plan.target + name;
                if (writePng(path, bgraToRgb(frame.pixels.data(), width, height))) return true;
                error = "cannot write " + path;
                return false;
            },
            [](std::string&) { return true; }};
}

Consumer nullConsumer() {
    return {[](const Frame&, std::string&) { return true; }, [](std::string&) { return true; }};
}

}  // namespace

int exportShow(const ExportPlan& plan, int width, int height) {
    catchStopSignals();
    std::string error;
    VideoConsumer video(plan);
    if (plan.kind == ExportPlan::Kind::video && !video.prepare(width, height, error)) return fail(error);

    ShowRenderer show;
    if (!show.start(width, height, error)) return error.empty() ? 1 : fail(error);
    const Consumer consumer = plan.kind == ExportPlan::Kind::video    ? video.consumer()
                              : plan.kind == ExportPlan::Kind::frames ? framesConsumer(plan, width, height)
                                                                      : nullConsumer();

    const std::int64_t total = frameCount(plan);
    FrameQueue queue(kQueuedFrames, static_cast<std::size_t>(width) * height * 4);
    std::atomic<std::int64_t> done{0};
    std::string consumerError;
    bool consumerFailed = false;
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
        if (done == total && !consumer.finish(consumerError)) consumerFailed = true;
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
        progress.update(done);
    }
    if (stopSignal != 0)
        queue.abandon();
    else
        queue.close();
    worker.join();

    if (consumerFailed) return progress.abort(), fail(consumerError);
    if (stopSignal != 0) {
        progress.abort();
        fail("interrupted; " + std::string(plan.kind == ExportPlan::Kind::video ? "no video written" : "stopped"));
        return 128 + stopSignal;
    }
    progress.finish(total, plan.kind == ExportPlan::Kind::null ? std::string("(nothing written)") : plan.target);
    return 0;
}

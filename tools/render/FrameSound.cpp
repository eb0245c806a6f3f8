#include "tools/render/FrameSound.h"

#include "assets/DataFiles.h"
#include "tools/render/VideoFile.h"
#include "tools/startup/StartupReport.h"

bool FrameSound::open(const ExportPlan& plan, std::string& error) {
    plan_ = plan;
    if (!tune_.open(showFile(kTuneName), error)) {
        error = startupFailure(kMusicProblem);
        return false;
    }
    tune_.skip(sampleAt(plan_.from));
    const auto source = [this](float* left, float* right, int count) { tune_.render(left, right, count); };
    if (!track_.open(source, plan_.sampleRate, error)) return false;
    const std::size_t share = static_cast<std::size_t>(plan_.sampleRate / plan_.fps + 2);
    left_.resize(share);
    right_.resize(share);
    return true;
}

bool FrameSound::addUpTo(std::int64_t frames, VideoFile& video, std::string& error) {
    // One frame's share at a time, as every export hands it over.
    for (; frames_ < frames; ++frames_) {
        const std::int64_t until = soundSamplesFor(plan_, frames_ + 1);
        const int count = static_cast<int>(until - samples_);
        track_.render(left_.data(), right_.data(), count);
        samples_ = until;
        if (!video.addSound(left_.data(), right_.data(), count, error)) return false;
    }
    return true;
}

/*
 * Turns the plan's running sample count into shares: each call renders from samples_ up to where
 * the next frame's sound ends.
 */
#include "tools/render/FrameSound.h"

#include "assets/ShowFilePaths.h"
#include "tools/startup/StartupReport.h"

#include <algorithm>

bool FrameSound::open(const ExportPlan& plan, std::string& error) {
    plan_ = plan;
    if (!tune_.open(showFile(kTuneName), error)) {
        error = startupFailure(kMusicProblem);
        return false;
    }
    tune_.skip(sampleAt(plan_.from));
    const auto source = [this](float* left, float* right, int count) { tune_.render(left, right, count); };
    return track_.open(source, plan_.sampleRate, error);
}

int FrameSound::mostPerFrame() const { return plan_.sampleRate / plan_.fps + 2; }

int FrameSound::next(float* left, float* right, int most) {
    if (frames_ == frameCount(plan_)) return 0;
    const std::int64_t until = soundSamplesFor(plan_, ++frames_);
    // What `most` cuts off is not lost: samples_ advances only by what was rendered, so the next
    // frame's share includes it.
    const int count = static_cast<int>(std::min<std::int64_t>(until - samples_, most));
    track_.render(left, right, count);
    samples_ += count;
    return count;
}

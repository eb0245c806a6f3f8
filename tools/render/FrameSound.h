// An export's sound track (ExportPlan.h): the show's tune rendered offline
// from the plan's first frame on, at the plan's rate, handed to the video
// in the share that goes with each frame. The same frames give the same
// samples in the same shares, whichever way the pictures came.
#pragma once

#include "tools/render/ExportPlan.h"
#include "tools/render/OfflineTune.h"
#include "tools/render/SoundTrack.h"

#include <cstdint>
#include <string>
#include <vector>

class VideoFile;

class FrameSound {
public:
    // Opens the show's tune (refused in the show's own words when the show
    // would refuse it) and moves it to the plan's start.
    [[nodiscard]] bool open(const ExportPlan& plan, std::string& error);
    // The sound up to the end of the first `frames` frames, into `video`.
    [[nodiscard]] bool addUpTo(std::int64_t frames, VideoFile& video, std::string& error);

private:
    ExportPlan plan_;
    OfflineTune tune_;
    SoundTrack track_;
    std::vector<float> left_, right_;
    std::int64_t frames_ = 0;   // frames whose sound is in
    std::int64_t samples_ = 0;  // sample frames in
};

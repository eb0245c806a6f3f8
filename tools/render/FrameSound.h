// An export's sound track (ExportPlan.h): the show's tune rendered offline
// from the plan's first frame on, at the plan's rate, in the share that
// goes with each frame, one share a call: a source for the video's sound
// coder (VideoFile::startSound). The same plan gives the same samples in the
// same shares, whichever way the pictures came.
#pragma once

#include "tools/render/ExportPlan.h"
#include "tools/render/OfflineTune.h"
#include "tools/render/SoundTrack.h"

#include <cstdint>
#include <string>
#include <vector>

class FrameSound {
public:
    // Opens the show's tune (refused in the show's own words when the show
    // would refuse it) and moves it to the plan's start.
    [[nodiscard]] bool open(const ExportPlan& plan, std::string& error);
    // The next frame's share of the sound, at most mostPerFrame(); 0 after
    // the last frame.
    int next(float* left, float* right, int most);
    int mostPerFrame() const;

private:
    ExportPlan plan_;
    OfflineTune tune_;
    SoundTrack track_;
    std::int64_t frames_ = 0;   // frames whose sound is rendered
    std::int64_t samples_ = 0;  // sample frames rendered
};

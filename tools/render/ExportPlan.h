// What an export renders: frame n shows music time from + floor(n * 1000 /
// fps) ms, and the sound track starts at the sample that plays at `from`.
// The tune is always rendered at kSoundRate; a track at another rate is
// resampled from it.
#pragma once

#include "tools/render/VideoQuality.h"

#include <cstdint>
#include <string>

// The tune's rate: sample frames a second, stereo.
inline constexpr int kSoundRate = 44100;

struct ExportPlan {
    enum class Kind {
        video,   // an MP4 file with the tune, at `target`
        frames,  // numbered PNG files, 000000.png on, in the folder `target`
        null,    // rendered and read back, then dropped: for measuring
    };
    Kind kind = Kind::null;
    std::string target;
    bool force = false;         // frames: an earlier run's numbered frames are removed first
    bool segment = false;       // video: a piece of a longer export, pictures alone (Segment.h)
    VideoQuality quality = VideoQuality::good;  // video: the encoder's effort
    int sampleRate = kSoundRate;  // video: the sound track's sample frames a second
    int fps = 30;
    std::uint32_t from = 0;     // ms of music, included
    std::uint32_t to = 122000;  // ms of music, excluded
};

// Frames in [from, to): those whose time lies before `to`.
// (A stretch of at most 122 s at 240 frames a second: 29280 frames.)
std::int64_t frameCount(const ExportPlan& plan);
// The music time of frame n.
std::uint32_t frameTime(const ExportPlan& plan, std::int64_t n);
// Where frame n goes in a frames export to `folder`: "<folder>/000012.png".
std::string frameFilePath(const std::string& folder, std::int64_t n);
// The sample frame at `rate` that plays at music time `ms`, rounded.
std::int64_t sampleAt(std::uint32_t ms, int rate = kSoundRate);
// Sample frames of the sound track, at the plan's rate, that go with the
// first `frames` video frames; the whole track is as long as [from, to),
// within one sample.
std::int64_t soundSamplesFor(const ExportPlan& plan, std::int64_t frames);

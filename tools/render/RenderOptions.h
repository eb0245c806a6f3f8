// The command line of vrok-render.
#pragma once

#include "app/Schedule.h"
#include "tools/render/VideoQuality.h"

#include <cstdint>
#include <string>
#include <vector>

struct RenderOptions {
    // Stills: music times in ms, rendered in this order.
    std::vector<std::uint32_t> times;
    // Or an export of [from, to) at fps: exactly one of these three.
    std::string video;   // an MP4 file
    std::string frames;  // a folder of numbered PNG files
    bool null = false;   // render and drop every frame
    bool force = false;  // frames: remove an earlier run's numbered frames first
    VideoQuality quality = VideoQuality::good;  // video: the encoder's effort
    bool qualityGiven = false;
    int audioRate = 44100;  // video: the sound track's sample frames a second
    bool audioRateGiven = false;
    int fps = 30;
    std::uint32_t from = 0;
    std::uint32_t to = kShowEnd;
    int jobs = 0;          // workers that draw; 0: one for each processor this process may use
    bool segment = false;  // video: the pictures alone, a piece for a join (tools/render/Segment.h)

    // Or a join: the video, and the pieces it is made of, in order.
    std::string join;
    std::vector<std::string> pieces;

    int width = 640;
    int height = 480;
    int supersample = 1;       // each frame drawn at N times the size on each axis, then reduced
    std::string out;           // stills: a file for one time, a directory for several
    std::string dir;           // working directory of the show; empty: the current one
    std::string archive;       // asset archive; empty: the show's own name in the working directory
    std::string rendererFile;  // where to write the GL renderer string; empty: nowhere
    bool help = false;
};

inline constexpr int kMaxFps = 240;
inline constexpr int kMaxJobs = 256;

extern const char* const kRenderUsage;

bool isExport(const RenderOptions& options);
bool isJoin(const RenderOptions& options);

// False with a one-line reason in `error` when the command line is not usable.
[[nodiscard]] bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

// The file one time's frame goes to: `out` itself for a single time
// (frame.png by default), else "<out>/<ms, six digits>.png" (out defaults to ".").
std::string framePath(const RenderOptions& options, std::uint32_t t);

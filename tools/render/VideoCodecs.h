// The encoders of an exported video (VideoFile.h): x264 with the settings
// of each quality, and AAC. Each is opened bit-exact, so that the same input
// gives the same bytes on every run and every machine.
#pragma once

#include "tools/render/VideoQuality.h"

#include <string>

struct AVCodecContext;

// x264's threads: whole pictures side by side (frame threads). x264 keeps
// them deterministic, but its stream depends on their number, so the number
// follows from the picture's size alone, never from the machine: one for
// each eighth of a 1920x1080 picture, rounded up, at most eight. What they
// cost in memory and what they buy in speed both grow with the picture
// (docs/PERFORMANCE.md).
inline constexpr int kMostEncoderThreads = 8;
int encoderThreads(int width, int height);

// x264 at `fps` for pictures of width x height in yuv420p, BT.601 limited
// range. `globalHeader`: the stream's parameters go into the container.
// Null, with "cannot encode video: why", on failure.
AVCodecContext* openVideoEncoder(int width, int height, int fps, VideoQuality quality, bool globalHeader,
                                 std::string& error);
// AAC, stereo planar floats at `sampleRate`, 192 kbit/s. Null, with
// "cannot encode audio: why", on failure.
AVCodecContext* openAudioEncoder(int sampleRate, bool globalHeader, std::string& error);

// FFmpeg's words for an error code.
std::string describeAvError(int code);

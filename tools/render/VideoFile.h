// An MP4 file of H.264 video (yuv420p, BT.601 limited range) and AAC audio,
// written through FFmpeg's libraries into a file the caller owns. A regular
// file gets its index at the front (players start at once); a device or FIFO,
// which cannot seek, gets a fragmented file written front to back.
// The encoder settings are fixed for each quality, and x264 runs on one
// thread or on slices of each picture (never on whole pictures side by
// side), so the same frames and samples give the same bytes on every run.
// Not thread-safe: one thread feeds it, in order; only the counts of
// what is written may be read from another.
#pragma once

#include "tools/render/VideoQuality.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class AtomicFile;

struct VideoSettings {
    int width = 640;   // even
    int height = 480;  // even
    int fps = 30;
    int sampleRate = 44100;  // stereo
    VideoQuality quality = VideoQuality::good;
};

class VideoFile {
public:
    VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;
    ~VideoFile();

    // `file` is open and stays so until finish(); failures to write it are
    // reported as "cannot write PATH: why".
    [[nodiscard]] bool open(const AtomicFile& file, const VideoSettings& settings, std::string& error);
    // The next picture: 4 bytes a pixel, B G R A, bottom row first.
    [[nodiscard]] bool addPicture(const std::uint8_t* bgra, std::string& error);
    // The next `count` sample frames, one array per channel.
    [[nodiscard]] bool addSound(const float* left, const float* right, int count, std::string& error);
    // Drains both encoders and completes the file.
    [[nodiscard]] bool finish(std::string& error);

    // Bytes handed to the file so far, and the pictures they hold (the
    // encoder keeps some back for a while): safe to read from any thread.
    std::int64_t bytesWritten() const { return bytes_; }
    std::int64_t picturesWritten() const { return picturesOut_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    std::atomic<std::int64_t> bytes_{0};
    std::atomic<std::int64_t> picturesOut_{0};
};

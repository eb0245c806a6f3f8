// An MP4 file of H.264 video (yuv420p, BT.601 limited range) and AAC audio,
// written through FFmpeg's libraries into a file the caller owns. A regular
// file gets its index at the front (players start at once); a device or FIFO,
// which cannot seek, gets a fragmented file written front to back.
// The encoder settings are fixed and single-threaded, so the same frames
// and samples give the same bytes on every run. Not thread-safe: one thread
// feeds it, in order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class AtomicFile;

struct VideoSettings {
    int width = 640;   // even
    int height = 480;  // even
    int fps = 30;
    int sampleRate = 44100;  // stereo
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

private:
    struct State;
    std::unique_ptr<State> state_;
};

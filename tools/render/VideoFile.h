// An MP4 file of H.264 video (yuv420p, BT.601 limited range) and AAC audio,
// written through FFmpeg's libraries to a file descriptor the caller owns.
// The encoder settings are fixed and single-threaded, so the same frames
// and samples give the same bytes on every run. Not thread-safe: one thread
// feeds it, in order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

    // `fd` is written and seeked; `path` names the same file, which the
    // muxer opens again to read while it moves its index to the front.
    [[nodiscard]] bool open(int fd, const std::string& path, const VideoSettings& settings, std::string& error);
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

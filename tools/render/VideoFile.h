// An MP4 file of H.264 video (yuv420p, BT.601 limited range) and AAC audio,
// written through FFmpeg's libraries into a file the caller owns. A regular
// file gets its index at the front (players start at once); a device or FIFO,
// which cannot seek, gets a fragmented file written front to back.
// The pictures are encoded here (VideoCodecs.h: fixed settings for each
// quality, so the same frames and samples give the same bytes on every run),
// or taken as they were coded into another file of ours (a piece of an
// export, Join.h). The sound is coded on a thread of its own from a source
// it is given (SoundEncoder.h), and may be left out (a piece has none).
// Not thread-safe: one thread feeds it, in order; only the counts of
// what is written may be read from another.
#pragma once

#include "tools/render/SoundEncoder.h"
#include "tools/render/VideoQuality.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class AtomicFile;
struct AVCodecParameters;

struct VideoSettings {
    int width = 640;   // even
    int height = 480;  // even
    int fps = 30;
    int sampleRate = 44100;  // stereo
    VideoQuality quality = VideoQuality::good;
    bool sound = true;    // false: pictures alone
    std::string comment;  // the file's comment tag; empty: none
};

// A picture as coded in another file, its times in frames (1 / fps).
struct CodedPicture {
    const std::uint8_t* data = nullptr;
    int size = 0;
    std::int64_t pts = 0;
    std::int64_t dts = 0;
    bool key = false;
};

class VideoFile {
public:
    VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;
    ~VideoFile();

    // `file` is open and stays so until finish(); failures to write it are
    // reported as "cannot write PATH: why". The pictures are encoded here.
    [[nodiscard]] bool open(const AtomicFile& file, const VideoSettings& settings, std::string& error);
    // The same, for pictures coded already with these parameters (those of
    // the stream they come from); width, height and quality are theirs.
    [[nodiscard]] bool openCopying(const AtomicFile& file, const VideoSettings& settings,
                                   const AVCodecParameters& pictures, std::string& error);
    // The next picture, 4:2:0 in one block (Yuv420.h).
    [[nodiscard]] bool addPicture(const std::uint8_t* yuv420, std::string& error);
    // The next picture in decoding order, coded already (openCopying).
    [[nodiscard]] bool addCodedPicture(const CodedPicture& picture, std::string& error);
    // The sound, from `source`, `most` sample frames a call at most: coded
    // from now on, on its own thread (once, after open, with sound).
    void startSound(SoundEncoder::Source source, int most);
    // The coded sound that starts before sample `samples`, into the file
    // (waiting for it to be coded): after each picture, the sound up to its end.
    [[nodiscard]] bool addSoundBefore(std::int64_t samples, std::string& error);
    // The rest of the sound, the last pictures, and the file completed.
    [[nodiscard]] bool finish(std::string& error);

    // Bytes handed to the file so far, and the pictures they hold (the
    // encoder keeps some back for a while): safe to read from any thread.
    std::int64_t bytesWritten() const { return bytes_; }
    std::int64_t picturesWritten() const { return picturesOut_; }

private:
    struct State;
    [[nodiscard]] bool openFile(const AtomicFile& file, std::string& error);
    [[nodiscard]] bool writeHeader(const AtomicFile& file, const VideoSettings& settings, std::string& error);

    std::unique_ptr<State> state_;
    std::atomic<std::int64_t> bytes_{0};
    std::atomic<std::int64_t> picturesOut_{0};
};

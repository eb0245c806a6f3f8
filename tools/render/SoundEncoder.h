// A video's sound, encoded to AAC on a thread of its own while the pictures
// are encoded on another (VideoFile.h): the thread renders the sound from its
// source and codes it ahead, a few seconds at most; the thread that writes
// the file takes the coded sound a stretch at a time. What it codes depends
// on the source alone, never on the threads' pace.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class SoundEncoder {
public:
    // The next sound: fills at most `most` sample frames of each channel and
    // returns how many it filled; 0 when the sound is over.
    using Source = std::function<int(float* left, float* right, int most)>;
    // Takes one coded packet, its times in samples; false stops the taking.
    using Write = std::function<bool(AVPacket* packet, std::string& error)>;

    SoundEncoder() = default;
    SoundEncoder(const SoundEncoder&) = delete;
    SoundEncoder& operator=(const SoundEncoder&) = delete;
    // Stops the thread, what it has not coded is dropped.
    ~SoundEncoder();

    // AAC at `sampleRate` (VideoCodecs.h); false with a reason.
    [[nodiscard]] bool open(int sampleRate, bool globalHeader, std::string& error);
    const AVCodecContext& codec() const { return *codec_; }

    // Starts coding the sound of `source`, `most` sample frames a call at most.
    void start(Source source, int most);
    // Hands every packet that starts before sample `samples` to `write`, in
    // order, waiting for the thread to code them; false with the first
    // failure, its own or write's.
    [[nodiscard]] bool takeBefore(std::int64_t samples, const Write& write, std::string& error);
    // The same for all that is left, once the sound is over.
    [[nodiscard]] bool takeRest(const Write& write, std::string& error);

private:
    void run(const Source& source, int most);
    // Sends `frame` (null: the end) and keeps what the coder gives back.
    bool send(AVFrame* frame, std::string& error);

    AVCodecContext* codec_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<AVPacket*> coded_;  // in order, not yet taken
    bool over_ = false;            // every packet is coded
    bool stop_ = false;
    std::string failure_;
};

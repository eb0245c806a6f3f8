// The export's sound track: the tune rendered offline at kSoundRate, as the
// show's timing is exact only there, and for any other output rate
// resampled by libswresample. Output sample k plays at k / rate seconds after
// the track's first input sample, at every rate: no delay, no drift.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SwrContext;

class SoundTrack {
public:
    // Fills `count` sample frames of each channel, the next ones of the input.
    using Source = std::function<void(float* left, float* right, int count)>;

    SoundTrack() = default;
    SoundTrack(const SoundTrack&) = delete;
    SoundTrack& operator=(const SoundTrack&) = delete;
    ~SoundTrack();

    // `source` gives kSoundRate sample frames a second; the track gives
    // `rate`. False with a one-line reason when the resampler cannot be made.
    [[nodiscard]] bool open(Source source, int rate, std::string& error);

    // The next `count` sample frames at the output rate, one array per channel.
    void render(float* left, float* right, int count);

private:
    // Resamples one more block of the input onto the end of `left_`/`right_`.
    void resampleBlock();

    Source source_;
    SwrContext* resampler_ = nullptr;
    std::vector<float> inLeft_, inRight_;
    std::vector<float> left_, right_;  // resampled, not yet taken
    std::size_t taken_ = 0;            // of left_ and right_
};

#include "tools/render/SoundTrack.h"

#include "tools/render/ExportPlan.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBlock = 1024;  // input sample frames resampled at a time

}  // namespace

SoundTrack::~SoundTrack() { swr_free(&resampler_); }

bool SoundTrack::open(Source source, int rate, std::string& error) {
    source_ = std::move(source);
    if (rate == kSoundRate) return true;
    // The resampler's first output sample is the first input sample's time;
    // it holds back a few input samples (its filter's reach), which it gets
    // as the next block comes. The source never runs dry (silence after the
    // tune), so nothing is ever flushed and no sample is late.
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;  // the call takes it as not const
    if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_FLTP, rate, &stereo, AV_SAMPLE_FMT_FLTP, kSoundRate,
                            0, nullptr) < 0 ||
        swr_init(resampler_) < 0) {
        error = "cannot resample the sound to " + std::to_string(rate) + " Hz";
        return false;
    }
    inLeft_.resize(kBlock);
    inRight_.resize(kBlock);
    return true;
}

void SoundTrack::resampleBlock() {
    source_(inLeft_.data(), inRight_.data(), kBlock);
    // Drop what was taken, keep what was not, and make room for the block.
    left_.erase(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(taken_));
    right_.erase(right_.begin(), right_.begin() + static_cast<std::ptrdiff_t>(taken_));
    taken_ = 0;
    const std::size_t kept = left_.size();
    const int room = swr_get_out_samples(resampler_, kBlock);
    left_.resize(kept + static_cast<std::size_t>(std::max(room, 0)));
    right_.resize(left_.size());
    const std::uint8_t* in[2] = {reinterpret_cast<const std::uint8_t*>(inLeft_.data()),
                                 reinterpret_cast<const std::uint8_t*>(inRight_.data())};
    std::uint8_t* out[2] = {reinterpret_cast<std::uint8_t*>(left_.data() + kept),
                            reinterpret_cast<std::uint8_t*>(right_.data() + kept)};
    const int made = swr_convert(resampler_, out, room, in, kBlock);
    left_.resize(kept + static_cast<std::size_t>(std::max(made, 0)));
    right_.resize(left_.size());
}

void SoundTrack::render(float* left, float* right, int count) {
    if (resampler_ == nullptr) {
        source_(left, right, count);
        return;
    }
    while (count > 0) {
        if (taken_ == left_.size()) resampleBlock();
        const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), left_.size() - taken_));
        std::memcpy(left, left_.data() + taken_, sizeof(float) * static_cast<std::size_t>(n));
        std::memcpy(right, right_.data() + taken_, sizeof(float) * static_cast<std::size_t>(n));
        taken_ += static_cast<std::size_t>(n);
        left += n;
        right += n;
        count -= n;
    }
}

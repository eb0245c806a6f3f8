// The export's sound track at 48000 Hz, resampled from the tune at 44100:
// clicks over the whole length of the show come out where their music time
// says, to the sample, fed in the chunks an export feeds.
#include "tools/render/ExportPlan.h"
#include "tools/render/SoundTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A source of silence with a one-sample click at each of `clicks` (sample
// frames at kSoundRate), on the left channel only.
SoundTrack::Source clicksAt(std::vector<std::int64_t> clicks) {
    auto position = std::make_shared<std::int64_t>(0);
    return [clicks, position](float* left, float* right, int count) {
        for (int i = 0; i < count; ++i) {
            const std::int64_t at = *position + i;
            left[i] = 0;
            right[i] = 0;
            for (const std::int64_t click : clicks) left[i] += at == click ? 1.0f : 0.0f;
        }
        *position += count;
    };
}

// The whole track of a plan, taken frame by frame as the export takes it.
std::vector<float> wholeTrack(SoundTrack& track, const ExportPlan& plan, std::vector<float>* right = nullptr) {
    std::vector<float> left, rightAll;
    const std::int64_t frames = frameCount(plan);
    std::int64_t done = 0;
    std::vector<float> l, r;
    for (std::int64_t n = 0; n < frames; ++n) {
        const std::int64_t until = soundSamplesFor(plan, n + 1);
        const int count = static_cast<int>(until - done);
        l.resize(static_cast<std::size_t>(count));
        r.resize(static_cast<std::size_t>(count));
        track.render(l.data(), r.data(), count);
        left.insert(left.end(), l.begin(), l.end());
        rightAll.insert(rightAll.end(), r.begin(), r.end());
        done = until;
    }
    if (right != nullptr) *right = rightAll;
    return left;
}

TEST(SoundTrack, ClicksStayOnTheirMusicTimeOverTheWholeShowAt48000) {
    const std::uint32_t clickMs[] = {0, 1000, 30001, 61234, 99999, 121500, 121998};
    std::vector<std::int64_t> clicks;
    for (const std::uint32_t ms : clickMs) clicks.push_back(sampleAt(ms));
    for (const int fps : {60, 25}) {
        SCOPED_TRACE(std::to_string(fps) + " frames a second");
        ExportPlan plan;
        plan.fps = fps;
        plan.sampleRate = 48000;
        SoundTrack track;
        std::string error;
        ASSERT_TRUE(track.open(clicksAt(clicks), 48000, error)) << error;
        std::vector<float> right;
        const std::vector<float> left = wholeTrack(track, plan, &right);
        ASSERT_EQ(left.size(), 122u * 48000u);
        for (const std::uint32_t ms : clickMs) {
            // The loudest sample within 5 ms either side of the click's time.
            const std::int64_t expected = sampleAt(ms, 48000);
            std::int64_t loudest = -1;
            for (std::int64_t k = std::max<std::int64_t>(0, expected - 240);
                 k < std::min<std::int64_t>(static_cast<std::int64_t>(left.size()), expected + 240); ++k)
                if (loudest < 0 || std::abs(left[k]) > std::abs(left[loudest])) loudest = k;
            ASSERT_GE(loudest, 0);
            EXPECT_GT(std::abs(left[loudest]), 0.5f) << "no click near " << ms << " ms";
            // Within one sample frame of its time: far inside 1 ms (48 samples).
            EXPECT_LE(std::abs(loudest - expected), 1) << "the click of " << ms << " ms at sample " << loudest;
        }
        for (const float v : right) ASSERT_EQ(v, 0.0f) << "the channels mixed";
    }
}

TEST(SoundTrack, At44100ItIsTheTuneItself) {
    ExportPlan plan;
    plan.from = 5000;
    plan.to = 9000;
    plan.fps = 30;
    SoundTrack track;
    std::string error;
    ASSERT_TRUE(track.open(clicksAt({7, 44100, 100000}), 44100, error)) << error;
    const std::vector<float> left = wholeTrack(track, plan);
    ASSERT_EQ(left.size(), 4u * 44100u);
    for (std::size_t k = 0; k < left.size(); ++k)
        ASSERT_EQ(left[k], k == 7 || k == 44100 || k == 100000 ? 1.0f : 0.0f) << k;
}

}  // namespace

// The tune at delivery loudness: the whole of it rendered offline as the
// exporter renders it (libopenmpt's default settings, stereo floats at
// 44.1 kHz) and measured by libebur128 as ITU-R BS.1770 and EBU R128 say:
// -14 LUFS integrated within 1 LU, and a true peak at or under -1 dBTP.
// The level is the tune's own, so the live show plays at the same one.
#include "ContentFixture.h"

#include <ebur128.h>
#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr unsigned kRate = 44100;
constexpr int kBlock = 4096;

TEST(TuneContent, MeetsDeliveryLoudness) {
    const std::vector<std::uint8_t>& bytes = builtContent().tune;
    ASSERT_FALSE(bytes.empty()) << builtContent().error;
    const std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> module(
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr),
        openmpt_module_destroy);
    ASSERT_NE(module, nullptr);
    const std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
        ebur128_init(2, kRate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    ASSERT_NE(meter, nullptr);

    std::vector<float> left(kBlock), right(kBlock), frames(2 * kBlock);
    long played = 0;
    for (std::size_t n; (n = openmpt_module_read_float_stereo(module.get(), kRate, kBlock, left.data(),
                                                              right.data())) > 0;) {
        for (std::size_t i = 0; i < n; ++i) frames[2 * i] = left[i], frames[2 * i + 1] = right[i];
        ASSERT_EQ(ebur128_add_frames_float(meter.get(), frames.data(), n), EBUR128_SUCCESS);
        played += static_cast<long>(n);
    }
    ASSERT_GE(played, 124L * kRate);

    double loudness = 0.0, peaks[2] = {};
    ASSERT_EQ(ebur128_loudness_global(meter.get(), &loudness), EBUR128_SUCCESS);
    for (unsigned channel = 0; channel < 2; ++channel)
        ASSERT_EQ(ebur128_true_peak(meter.get(), channel, &peaks[channel]), EBUR128_SUCCESS);
    const double truePeak = 20.0 * std::log10(std::max(peaks[0], peaks[1]));
    EXPECT_NEAR(loudness, -14.0, 1.0) << "LUFS integrated";
    EXPECT_LE(truePeak, -1.0) << "dBTP";
    RecordProperty("integrated_lufs", std::to_string(loudness));
    RecordProperty("true_peak_dbtp", std::to_string(truePeak));
}

}  // namespace

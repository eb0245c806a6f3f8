// The tune through libopenmpt: it loads without a word of complaint, lasts
// past the show's end without looping back, changes pattern on the show's
// cues, stays below full scale, and its instruments are in tune.
#include "ContentFixture.h"

#include "tools/content/tune/Instruments.h"
#include "tools/content/tune/Score.h"
#include "tools/content/tune/Song.h"
#include "tools/xm/XmWriter.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

// load() gives libopenmpt this object's address as the log callback's user pointer, so the object
// stays put on the heap for as long as its module lives.
struct Loaded {
    std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> module{nullptr, openmpt_module_destroy};
    std::vector<std::string> log;
};

void collect(const char* message, void* user) { static_cast<Loaded*>(user)->log.emplace_back(message); }

// Never null itself: when libopenmpt cannot read the bytes, only the module inside is null, so
// callers check that first.
std::unique_ptr<Loaded> load(const std::vector<std::uint8_t>& bytes) {
    auto loaded = std::make_unique<Loaded>();
    int error = 0;
    loaded->module.reset(openmpt_module_create_from_memory2(bytes.data(), bytes.size(), collect, loaded.get(), nullptr,
                                                            nullptr, &error, nullptr, nullptr));
    return loaded;
}

TEST(TuneContent, LoadsWithoutWarningsAndLastsPastTheShow) {
    ASSERT_FALSE(builtContent().tune.empty()) << builtContent().error;
    const auto tune = load(builtContent().tune);
    ASSERT_NE(tune->module, nullptr);
    for (const std::string& line : tune->log) ADD_FAILURE() << "libopenmpt: " << line;
    EXPECT_GE(openmpt_module_get_duration_seconds(tune->module.get()), 124.0);
    EXPECT_EQ(openmpt_module_get_num_channels(tune->module.get()), content::kChannelCount);
}

TEST(TuneContent, ChangesPatternOnEveryCue) {
    const auto tune = load(builtContent().tune);
    ASSERT_NE(tune->module, nullptr);
    openmpt_module* m = tune->module.get();
    // Play from the start in 5 ms steps, timing each change of pattern by
    // the samples played, as the show's clock counts them.
    std::vector<float> buffer(2 * 220);
    // Seconds at which each order was first seen, indexed by order. A slot left at -1 was passed
    // over or is the starting order, which is never timed.
    std::vector<double> starts;
    long frames = 0;
    int order = openmpt_module_get_current_order(m);
    for (std::size_t n; (n = openmpt_module_read_interleaved_float_stereo(m, kRate, 220, buffer.data())) > 0;) {
        if (openmpt_module_get_current_order(m) > order) {
            order = openmpt_module_get_current_order(m);
            starts.resize(static_cast<std::size_t>(order) + 1, -1.0);
            // frames does not include the block just rendered yet, so the time is that block's
            // start. At 220 / 44100 that is at most about 5 ms before the change, well within the
            // 0.03 s allowed below.
            starts[static_cast<std::size_t>(order)] = static_cast<double>(frames) / kRate;
        }
        frames += static_cast<long>(n);
    }
    for (const content::Cue& cue : content::songCues()) {
        ASSERT_LT(static_cast<std::size_t>(cue.order), starts.size());
        // A cue between two rows falls on the nearer one.
        EXPECT_NEAR(starts[static_cast<std::size_t>(cue.order)], cue.seconds, 0.03) << "pattern " << cue.order;
    }
}

TEST(TuneContent, PlaysThroughOnceBelowFullScaleAndAudibly) {
    const auto tune = load(builtContent().tune);
    ASSERT_NE(tune->module, nullptr);
    openmpt_module* m = tune->module.get();
    std::vector<float> buffer(2 * 4096);
    double peak = 0.0, sum = 0.0;
    long frames = 0;
    int lastOrder = 0;
    for (std::size_t n; (n = openmpt_module_read_interleaved_float_stereo(m, kRate, 4096, buffer.data())) > 0;) {
        const int order = openmpt_module_get_current_order(m);
        // The order may fall back only after 124 s; the loop itself runs on until no frames are
        // rendered.
        if (static_cast<double>(frames) / kRate < 124.0) {
            EXPECT_GE(order, lastOrder) << "looped back";
        }
        lastOrder = std::max(lastOrder, order);
        for (std::size_t i = 0; i < 2 * n; ++i)
            peak = std::max(peak, std::fabs(static_cast<double>(buffer[i]))), sum += buffer[i] * buffer[i];
        frames += static_cast<long>(n);
    }
    EXPECT_GE(static_cast<double>(frames) / kRate, 124.0);
    EXPECT_LT(peak, 0.97);
    // Level against a full scale of 1.0: an RMS of 0.1 gives 20 * log10(0.1) = -20 dB, inside the
    // -24 to -8 window.
    const double rmsDb = 20.0 * std::log10(std::sqrt(sum / (2.0 * frames)));
    EXPECT_GT(rmsDb, -24.0);
    EXPECT_LT(rmsDb, -8.0);
}

// A looped sample continues from its last frame into its loop start as it
// would into the frame after its end: no click at each pass.
TEST(TuneContent, LoopedSamplesJoinWithoutAStep) {
    for (const xm::Instrument& ins : content::makeInstruments()) {
        for (const xm::Sample& s : ins.samples) {
            if (s.loop == xm::LoopType::None) continue;
            const std::size_t end = s.loopStart + s.loopLength;
            // The loop must reach exactly to the data's end, so that end - 1 is the last frame
            // played before the jump.
            ASSERT_EQ(end, s.data.size()) << ins.name;
            // Both offsets are unsigned: loopStart - 2 below needs a start of at least 2.
            ASSERT_GT(s.loopStart, 1u) << ins.name;
            // The last frame is held against the one before the loop start, whose successor is the
            // loop start itself. Checking two frames in a row covers the slope as well as the
            // level.
            EXPECT_LE(std::abs(s.data[end - 1] - s.data[s.loopStart - 1]), 200) << ins.name;
            EXPECT_LE(std::abs(s.data[end - 2] - s.data[s.loopStart - 2]), 200) << ins.name;
            ASSERT_FALSE(ins.volumeEnvelope.points.empty()) << ins.name << " would never stop";
            EXPECT_GE(ins.volumeEnvelope.sustainPoint, 0) << ins.name;
            EXPECT_EQ(ins.volumeEnvelope.points.back().value, 0) << ins.name << " never fades after key-off";
        }
    }
}

// The fundamental of a mono signal by autocorrelation, between 50 and 2000 Hz.
double pitchOf(const std::vector<float>& s) {
    const int minLag = kRate / 2000, maxLag = kRate / 50;
    const auto corr = [&](int lag) {
        double a = 0, b = 0, c = 0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < s.size(); ++i) {
            a += s[i] * s[i + static_cast<std::size_t>(lag)], b += s[i] * s[i];
            c += s[i + static_cast<std::size_t>(lag)] * s[i + static_cast<std::size_t>(lag)];
        }
        // Dividing by the energy of both overlapping parts keeps long lags, which have fewer
        // products, comparable with short ones; the tiny term avoids a division by zero on
        // silence.
        return a / std::sqrt(b * c + 1e-12);
    };
    // The first lag whose correlation comes close to the best: the period, not a multiple of it.
    std::vector<double> r(static_cast<std::size_t>(maxLag + 2));
    double best = 0.0;
    // One lag past maxLag is filled because the peak search reads a neighbour on each side.
    for (int lag = minLag; lag <= maxLag + 1; ++lag)
        best = std::max(best, r[static_cast<std::size_t>(lag)] = corr(lag));
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        const double y0 = r[static_cast<std::size_t>(lag - 1)], y1 = r[static_cast<std::size_t>(lag)],
                     y2 = r[static_cast<std::size_t>(lag + 1)];
        if (y1 >= 0.9 * best && y1 >= y0 && y1 >= y2) {
            // A parabola through the three points places the peak between whole lags. With 0.8,
            // 1.0 and 0.9 at lag 100 the shift is 0.5 * -0.1 / -0.3 = 0.167, so 440.3 Hz instead
            // of 441. One whole lag there is about 17 cents, too coarse for the 8 cents the test
            // allows.
            const double shift = 0.5 * (y0 - y2) / (y0 - 2 * y1 + y2);
            return kRate / (lag + shift);
        }
    }
    return 0.0;
}

TEST(TuneContent, PitchedInstrumentsAreInTune) {
    const struct {
        std::uint8_t instrument;
        const char* note;
        double hz;
    } cases[] = {{content::kBass, "A2", 110.0}, {content::kPad, "A3", 220.0},  {content::kPluck, "A4", 440.0},
                 {content::kLead, "A4", 440.0}, {content::kBell, "A4", 440.0}, {content::kPad, "C4", 261.626}};
    for (const auto& c : cases) {
        xm::Module m;
        m.channels = 2;
        m.instruments = content::makeInstruments();
        xm::Pattern& p = m.addPattern(16);
        p.at(0, 0, 2) = {content::note(c.note), c.instrument, content::vol(64), 0, 0};
        m.order = {0};
        const auto loaded = load(xm::writeModule(m));
        ASSERT_NE(loaded->module, nullptr);
        std::vector<float> mono(kRate / 2);
        // Skip the attack, then take a quarter of a second.
        openmpt_module_read_float_mono(loaded->module.get(), kRate, kRate / 4, mono.data());
        // This second read continues where the first stopped and overwrites it; resizing to the
        // returned count drops the unfilled tail.
        mono.resize(openmpt_module_read_float_mono(loaded->module.get(), kRate, kRate / 4, mono.data()));
        const double hz = pitchOf(mono);
        // Deviation in cents, 1200 to the octave: 8 cents around 440 Hz is about 2 Hz.
        EXPECT_NEAR(1200.0 * std::log2(hz / c.hz), 0.0, 8.0)
            << c.note << " on instrument " << int(c.instrument) << ": " << hz;
    }
}

}  // namespace

// The mix levels scale the volume column of every cell that names an
// instrument, the last instrument and full-volume cells included, up to 64;
// cells without an instrument or without a set-volume byte stay as written.
TEST(TuneContent, MixLevelsScaleEveryInstrumentsVolumesUpTo64) {
    constexpr int kInstruments = 13;
    xm::Module module;
    module.channels = 2;
    xm::Pattern& pattern = module.addPattern(kInstruments + 2);
    for (int i = 1; i <= kInstruments; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(content::mixLevel(static_cast<std::uint8_t>(i)), 1.0) << "an unscaled level hides a slip here";
        pattern.at(i - 1, 0, 2) = {48, static_cast<std::uint8_t>(i), 0x50, 0, 0};  // full volume
        pattern.at(i - 1, 1, 2) = {48, static_cast<std::uint8_t>(i), 0x20, 0, 0};  // volume 16
    }
    const xm::Cell untouched[] = {
        {48, 0, 0x40, 0, 0},   // no instrument
        {48, 3, 0x00, 0, 0},   // no volume byte
        {48, 3, 0x65, 0, 0},   // a volume slide, not a volume
        {48, 14, 0x30, 0, 0},  // no such instrument: level 1
    };
    pattern.at(kInstruments, 0, 2) = untouched[0];
    pattern.at(kInstruments, 1, 2) = untouched[1];
    pattern.at(kInstruments + 1, 0, 2) = untouched[2];
    pattern.at(kInstruments + 1, 1, 2) = untouched[3];

    content::applyMixLevels(module);
    for (int i = 1; i <= kInstruments; ++i) {
        SCOPED_TRACE(i);
        const double level = content::mixLevel(static_cast<std::uint8_t>(i));
        EXPECT_EQ(pattern.at(i - 1, 0, 2).volume, 0x10 + std::min(64L, std::lround(64 * level)));
        EXPECT_EQ(pattern.at(i - 1, 1, 2).volume, 0x10 + std::min(64L, std::lround(16 * level)));
    }
    EXPECT_EQ(pattern.at(kInstruments, 0, 2).volume, untouched[0].volume);
    EXPECT_EQ(pattern.at(kInstruments, 1, 2).volume, untouched[1].volume);
    EXPECT_EQ(pattern.at(kInstruments + 1, 0, 2).volume, untouched[2].volume);
    EXPECT_EQ(pattern.at(kInstruments + 1, 1, 2).volume, untouched[3].volume);
    // Some of the kit is turned down, and some up to the limit.
    EXPECT_EQ(pattern.at(0, 0, 2).volume, 0x10 + 54) << "the kick at 0.85";
    EXPECT_EQ(pattern.at(kInstruments - 1, 0, 2).volume, 0x50) << "the boom at 1.2, held at 64";
}

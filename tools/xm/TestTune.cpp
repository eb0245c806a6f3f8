/*
 * Builds a small module in memory from computed samples and a fixed note pattern, so that equal
 * shapes give equal modules. makeTestTune sets the header values first, because addPattern sizes
 * its cells by the channel count. The cells name their instruments by number, which ties
 * fillPattern to the order of the instrument list at the end.
 */
#include "tools/xm/TestTune.h"

#include <cmath>
#include <cstdint>

namespace xm {
namespace {

// A 64-frame cycle played at C-4's 8363 Hz sounds 131 Hz, an octave low:
// relative note 12 makes C-4 sound as C-4.
constexpr int kSineFrames = 64;
constexpr double kTwoPi = 6.283185307179586;

Instrument sineInstrument() {
    Sample sample;
    sample.name = "sine";
    sample.data.resize(kSineFrames);
    for (int i = 0; i < kSineFrames; ++i) {
        // The 64 frames hold exactly one cycle, so the loop joins without a jump. Frame 16 is the
        // peak, 12000.
        sample.data[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::lround(12000.0 * std::sin(kTwoPi * i / kSineFrames)));
    }
    sample.loop = LoopType::Forward;
    sample.loopLength = kSineFrames;
    sample.relativeNote = 12;
    Instrument instrument;
    instrument.name = "sine";
    instrument.samples.push_back(sample);
    instrument.fadeout = 0x400;
    return instrument;
}

// Noise from a fixed 16-bit linear congruential sequence: the same bytes every time.
Instrument noiseInstrument() {
    Sample sample;
    sample.name = "noise";
    sample.sixteenBit = false;
    std::uint32_t state = 1;
    for (int i = 0; i < 2048; ++i) {
        // Unsigned arithmetic wraps by definition, which keeps the sequence the same on every
        // platform. The first state is 1103527590, whose upper half gives 16838.
        state = state * 1103515245u + 12345u;
        sample.data.push_back(static_cast<std::int16_t>((state >> 16) & 0xFFFF));
    }
    Instrument instrument;
    instrument.name = "noise";
    instrument.samples.push_back(sample);
    instrument.volumeEnvelope.points = {{0, 64}, {4, 20}, {16, 0}};
    return instrument;
}

void fillPattern(Pattern& pattern, int channels, int index) {
    static const int kFigure[] = {0, 4, 7, 12};
    for (int row = 0; row < pattern.rows; row += 2) {
        Cell& lead = pattern.at(row, 0, channels);
        // Pattern 0 plays C-4, E-4, G-4, C-5 on rows 0, 2, 4 and 6; pattern 1 starts one note
        // later, on E-4.
        lead.note = noteNumber(4, kFigure[(row / 2 + index) % 4]);
        lead.instrument = 1;
        lead.volume = 0x50;
    }
    for (int row = 0; row < pattern.rows; row += 4) {
        Cell& hit = pattern.at(row, 1, channels);
        hit.note = noteNumber(4, 0);
        hit.instrument = 2;
    }
}

}  // namespace

Module makeTestTune(const TestTuneShape& shape) {
    Module module;
    module.name = "test tune";
    module.channels = 4;
    module.speed = shape.speed;
    module.bpm = shape.bpm;
    for (int i = 0; i < shape.patterns; ++i) {
        fillPattern(module.addPattern(shape.rows), module.channels, i);
        module.order.push_back(static_cast<std::uint8_t>(i));
    }
    // The order matters: the cells use 1 for the sine and 2 for the noise.
    module.instruments = {sineInstrument(), noiseInstrument()};
    return module;
}

}  // namespace xm

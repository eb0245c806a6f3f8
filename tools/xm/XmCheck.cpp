// The limits of the XM format and of its players, checked before a byte is
// written, so that a module that passes here loads without complaint.
#include "tools/xm/XmWriter.h"

#include <string>

namespace xm {
namespace {

constexpr int kMaxChannels = 32;
// An order entry is one byte, so it can name patterns 0 to 255 and no more.
constexpr std::size_t kMaxPatterns = 256;
constexpr std::size_t kMaxOrders = 256;
constexpr std::size_t kMaxInstruments = 128;
constexpr std::size_t kMaxSamples = 16;  // per instrument
constexpr std::size_t kMaxEnvelopePoints = 12;
constexpr int kMaxRows = 256;

// Returns the first fault found, or an empty string when there is none, as the other checks here
// do.
std::string checkEnvelope(const Envelope& envelope) {
    const auto& points = envelope.points;
    if (points.size() > kMaxEnvelopePoints) return "more than 12 envelope points";
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i].value > 64) return "envelope value above 64";
        // Equal ticks are refused as well: 0, 4, 4 fails at the third point.
        if (i > 0 && points[i].tick <= points[i - 1].tick) return "envelope ticks not rising";
    }
    const int count = static_cast<int>(points.size());
    // -1 stands for "not used" and is accepted. With three points the valid indices are -1 to 2;
    // with no points only -1 passes.
    const auto outside = [count](int index) { return index < -1 || index >= count; };
    if (outside(envelope.sustainPoint) || outside(envelope.loopStart) || outside(envelope.loopEnd)) {
        return "envelope point index outside the envelope";
    }
    // Start and end must be both set or both unset. They may be equal, which makes a loop of a
    // single point.
    if ((envelope.loopStart < 0) != (envelope.loopEnd < 0) || envelope.loopEnd < envelope.loopStart) {
        return "envelope loop without a start and an end in order";
    }
    return {};
}

std::string checkSample(const Sample& sample) {
    // At two bytes a frame this limit comes to 2147483646 bytes, so the 32-bit byte lengths that
    // writeSampleHeader computes cannot overflow.
    if (sample.data.size() > 0x3FFFFFFF) return "sample too long";
    if (sample.volume > 64) return "sample volume above 64";
    if (sample.loop != LoopType::None) {
        if (sample.loopLength == 0) return "looped sample with an empty loop";
        // The sum is taken in 64 bits, since a start near the 32-bit limit would otherwise wrap to
        // a small number and pass. A loop may end exactly at the last frame: 0 + 64 fits 64
        // frames.
        if (sample.loopStart + std::uint64_t{sample.loopLength} > sample.data.size()) return "sample loop past the end";
    }
    return {};
}

std::string checkInstrument(const Instrument& instrument) {
    if (instrument.samples.size() > kMaxSamples) return "more than 16 samples";
    for (const std::uint8_t index : instrument.sampleForNote) {
        // Index 0 is let through even without samples, because it is the default of the whole note
        // map and an instrument may be empty.
        if (index != 0 && index >= instrument.samples.size()) return "note mapped to a missing sample";
    }
    for (const Sample& sample : instrument.samples) {
        std::string fault = checkSample(sample);
        if (!fault.empty()) return "sample \"" + sample.name + "\": " + fault;
    }
    std::string fault = checkEnvelope(instrument.volumeEnvelope);
    if (fault.empty()) fault = checkEnvelope(instrument.panningEnvelope);
    if (instrument.vibratoType > 3) fault = "vibrato type above 3";
    return fault;
}

std::string checkCells(const Pattern& pattern, const Module& module) {
    for (const Cell& cell : pattern.cells) {
        if (cell.note > kKeyOff) return "note above key off";
        // Instrument numbers count from 1, so a number equal to the list's size is the last valid
        // one, and 0 means none.
        if (cell.instrument > module.instruments.size()) return "missing instrument";
    }
    return {};
}

std::string checkPattern(const Pattern& pattern, const Module& module) {
    if (pattern.rows < 1 || pattern.rows > kMaxRows) return "rows outside 1..256";
    const std::size_t cells = static_cast<std::size_t>(pattern.rows) * static_cast<std::size_t>(module.channels);
    // The writer packs whatever cells the pattern holds and states only the row count, so a wrong
    // number of cells would put a reader out of step. The product relies on checkHeader having
    // accepted the channel count.
    if (pattern.cells.size() != cells) {
        return std::to_string(pattern.cells.size()) + " cells for " + std::to_string(pattern.rows) + " rows of " +
               std::to_string(module.channels) + " channels";
    }
    return checkCells(pattern, module);
}

std::string checkHeader(const Module& module) {
    if (module.channels < 2 || module.channels > kMaxChannels || module.channels % 2 != 0) {
        return "channels not an even count in 2..32";
    }
    if (module.speed < 1 || module.speed > 31) return "speed outside 1..31";
    if (module.bpm < 32 || module.bpm > 255) return "BPM outside 32..255";
    if (module.order.empty() || module.order.size() > kMaxOrders) return "order list length outside 1..256";
    // The sign is tested before the cast to an unsigned type. The order list is known not to be
    // empty here, so position 0 is always valid.
    if (module.restart < 0 || static_cast<std::size_t>(module.restart) >= module.order.size()) {
        return "restart position outside the order list";
    }
    if (module.patterns.empty() || module.patterns.size() > kMaxPatterns) return "pattern count outside 1..256";
    for (const std::uint8_t entry : module.order) {
        if (entry >= module.patterns.size()) return "order entry " + std::to_string(entry) + " names no pattern";
    }
    if (module.instruments.size() > kMaxInstruments) return "more than 128 instruments";
    return {};
}

}  // namespace

// The header goes first because the pattern check depends on the channel count. Both loops stop at
// the first fault, so the message names one problem. Patterns are numbered from 0, as in the order
// list, and instruments from 1, as in the cells.
std::string checkModule(const Module& module) {
    std::string fault = checkHeader(module);
    for (std::size_t i = 0; fault.empty() && i < module.patterns.size(); ++i) {
        fault = checkPattern(module.patterns[i], module);
        if (!fault.empty()) fault = "pattern " + std::to_string(i) + ": " + fault;
    }
    for (std::size_t i = 0; fault.empty() && i < module.instruments.size(); ++i) {
        fault = checkInstrument(module.instruments[i]);
        if (!fault.empty()) fault = "instrument " + std::to_string(i + 1) + ": " + fault;
    }
    return fault;
}

}  // namespace xm

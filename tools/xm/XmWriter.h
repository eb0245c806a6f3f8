// A small writer of FastTracker 2 extended modules (XM, version 0x0104):
// header, patterns (packed), instruments with 8- or 16-bit delta-coded
// samples and volume/panning envelopes. Deterministic: the same Module gives
// the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xm {

// A note: 1 = C-0 ... 96 = B-7, 97 = key off, 0 = none.
constexpr std::uint8_t kNoNote = 0;
constexpr std::uint8_t kKeyOff = 97;
inline std::uint8_t noteNumber(int octave, int semitone) {
    return static_cast<std::uint8_t>(octave * 12 + semitone + 1);
}

struct Cell {
    std::uint8_t note = kNoNote;
    std::uint8_t instrument = 0;  // 1-based, 0 = none
    std::uint8_t volume = 0;      // volume column byte, 0 = none (0x10..0x50 set volume 0..64)
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows * channels, row after row
    Cell& at(int row, int channel, int channels) { return cells[static_cast<std::size_t>(row * channels + channel)]; }
};

enum class LoopType : std::uint8_t { None = 0, Forward = 1, PingPong = 2 };

struct Sample {
    std::string name;
    std::vector<std::int16_t> data;  // signed PCM; written as 16-bit when sixteenBit, else as the high byte
    bool sixteenBit = true;
    std::uint32_t loopStart = 0;   // in sample frames
    std::uint32_t loopLength = 0;  // in sample frames
    LoopType loop = LoopType::None;
    std::uint8_t volume = 64;
    std::int8_t finetune = 0;
    std::uint8_t panning = 128;
    std::int8_t relativeNote = 0;
};

struct EnvelopePoint {
    std::uint16_t tick;
    std::uint16_t value;  // 0..64
};

struct Envelope {
    std::vector<EnvelopePoint> points;  // at most 12; empty = off
    int sustainPoint = -1;
    int loopStart = -1;
    int loopEnd = -1;
};

struct Instrument {
    std::string name;
    std::vector<Sample> samples;
    std::uint8_t sampleForNote[96] = {};  // index into samples per note
    Envelope volumeEnvelope;
    Envelope panningEnvelope;
    std::uint16_t fadeout = 0;
    std::uint8_t vibratoType = 0;  // 0 sine, 1 square, 2 ramp down, 3 ramp up
    std::uint8_t vibratoSweep = 0;
    std::uint8_t vibratoDepth = 0;
    std::uint8_t vibratoRate = 0;
};

struct Module {
    std::string name;
    std::string tracker = "Vrok XM writer";
    int channels = 4;  // even, 2..32
    bool linearFrequencies = true;
    int speed = 6;  // ticks per row
    int bpm = 120;
    int restart = 0;
    std::vector<std::uint8_t> order;  // pattern numbers
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;

    Pattern& addPattern(int rows);  // empty rows, sized for `channels`
};

// Empty when `module` can be written; otherwise what is wrong with it, in a
// few words ("pattern 2: 60 cells for 16 rows of 4 channels").
std::string checkModule(const Module& module);
// The file's bytes; empty when checkModule finds a fault.
std::vector<std::uint8_t> writeModule(const Module& module);
// False when the module has a fault or the file cannot be written, with a
// one-line reason in `error` when given. Written as AtomicFile writes.
bool writeModuleFile(const std::string& path, const Module& module, std::string* error = nullptr);

}  // namespace xm

// XM version 0x0104, little-endian throughout: the 336-byte module header,
// then each pattern (9-byte header, packed cells), then each instrument
// (263-byte header when it has samples, 29 bytes when not), its 40-byte
// sample headers and the delta-coded sample data.
#include "tools/xm/XmWriter.h"

#include "tools/files/AtomicFile.h"

#include <cstdio>
#include <memory>

namespace xm {
namespace {

constexpr std::uint16_t kVersion = 0x0104;
constexpr std::uint32_t kHeaderSize = 276;  // counted from its own field: 20 bytes of fields, 256 of orders
constexpr std::uint32_t kPatternHeaderSize = 9;
constexpr std::uint32_t kInstrumentHeaderSize = 263;
constexpr std::uint32_t kEmptyInstrumentHeaderSize = 29;
constexpr std::uint32_t kSampleHeaderSize = 40;

// Appends little-endian values to a vector it does not own, which must outlive it. The vector's
// size serves as the write position, so the order of the calls is the layout of the file.
class Bytes {
public:
    explicit Bytes(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(unsigned v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); }
    void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    // Exactly `width` bytes: the text cut or padded with zeros.
    void text(const std::string& s, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) u8(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    }
    void zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
    std::size_t size() const { return out_.size(); }
    // Overwrites two bytes already written, for a size known only afterwards; both must exist.
    void put16At(std::size_t at, unsigned v) {
        out_[at] = static_cast<std::uint8_t>(v & 0xFF);
        out_[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }

private:
    std::vector<std::uint8_t>& out_;
};

// The fields before kHeaderSize take 17 + 20 + 1 + 20 + 2 = 60 bytes, and the 276 counted from
// there make 336.
void writeHeader(Bytes& b, const Module& m) {
    b.text("Extended Module: ", 17);
    b.text(m.name, 20);
    b.u8(0x1A);
    b.text(m.tracker, 20);
    b.u16(kVersion);
    b.u32(kHeaderSize);
    b.u16(static_cast<unsigned>(m.order.size()));
    b.u16(static_cast<unsigned>(m.restart));
    b.u16(static_cast<unsigned>(m.channels));
    b.u16(static_cast<unsigned>(m.patterns.size()));
    b.u16(static_cast<unsigned>(m.instruments.size()));
    b.u16(m.linearFrequencies ? 1 : 0);
    b.u16(static_cast<unsigned>(m.speed));
    b.u16(static_cast<unsigned>(m.bpm));
    // All 256 slots are written whatever the length, since the first pattern starts at a fixed
    // offset. The length field above tells how many count.
    for (std::size_t i = 0; i < 256; ++i) b.u8(i < m.order.size() ? m.order[i] : 0);
}

// A full cell goes as its five bytes; any other as a flag byte (0x80 plus
// one bit per byte present, note first) and the non-zero bytes.
void writeCell(Bytes& b, const Cell& c) {
    const std::uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
    unsigned flags = 0x80;
    for (int i = 0; i < 5; ++i) {
        if (fields[i] != 0) flags |= 1u << i;
    }
    // 0x9F means all five bytes are present, and the flag byte is left out. A reader can still
    // tell, because a note is at most 97 and so never has the 0x80 bit. Note 49 with instrument 1
    // alone becomes 0x83, 49, 1, and an empty cell the single byte 0x80.
    if (flags != 0x9F) b.u8(flags);
    for (const std::uint8_t field : fields) {
        if (field != 0) b.u8(field);
    }
}

void writePattern(Bytes& b, const Pattern& p) {
    b.u32(kPatternHeaderSize);
    b.u8(0);  // packing type
    b.u16(static_cast<unsigned>(p.rows));
    // The packed size is not known until the cells are written, so its place is kept with a zero
    // and filled in below.
    const std::size_t sizeAt = b.size();
    b.u16(0);
    const std::size_t start = b.size();
    for (const Cell& c : p.cells) writeCell(b, c);
    b.put16At(sizeAt, static_cast<unsigned>(b.size() - start));  // at most 256 rows * 32 channels * 5 bytes
}

void writeEnvelopePoints(Bytes& b, const Envelope& e) {
    for (std::size_t i = 0; i < 12; ++i) {
        b.u16(i < e.points.size() ? e.points[i].tick : 0);
        b.u16(i < e.points.size() ? e.points[i].value : 0);
    }
}

unsigned envelopeType(const Envelope& e) {
    if (e.points.empty()) return 0;
    // Bit 0 switches the envelope on, bit 1 its sustain point and bit 2 its loop.
    return 1u | (e.sustainPoint >= 0 ? 2u : 0u) | (e.loopStart >= 0 ? 4u : 0u);
}

// An unused index is written as 0, which is also a real point; the bits from envelopeType tell the
// two apart.
unsigned pointIndex(int index) { return index < 0 ? 0u : static_cast<unsigned>(index); }

void writeEnvelopeIndices(Bytes& b, const Envelope& e) {
    b.u8(pointIndex(e.sustainPoint));
    b.u8(pointIndex(e.loopStart));
    b.u8(pointIndex(e.loopEnd));
}

std::uint32_t frameBytes(const Sample& s) { return s.sixteenBit ? 2 : 1; }

void writeSampleHeader(Bytes& b, const Sample& s) {
    // The file counts lengths and loops in bytes where Sample counts frames: 64 frames of 16 bits
    // are written as 128.
    const std::uint32_t unit = frameBytes(s);
    const bool looped = s.loop != LoopType::None;
    b.u32(static_cast<std::uint32_t>(s.data.size()) * unit);
    b.u32(looped ? s.loopStart * unit : 0);
    b.u32(looped ? s.loopLength * unit : 0);
    b.u8(s.volume);
    b.u8(static_cast<std::uint8_t>(s.finetune));
    // The loop type's own values fill the low two bits, so renumbering LoopType would change the
    // file.
    b.u8(static_cast<unsigned>(s.loop) | (s.sixteenBit ? 0x10u : 0u));
    b.u8(s.panning);
    b.u8(static_cast<std::uint8_t>(s.relativeNote));
    b.u8(0);  // reserved
    b.text(s.name, 22);
}

// Each value is stored as its difference from the one before (the first
// from 0), wrapping in the sample's own width.
void writeSampleData(Bytes& b, const Sample& s) {
    int previous = 0;
    for (const std::int16_t value : s.data) {
        const int current = s.sixteenBit ? value : (value >> 8);
        // The difference can exceed the sample's width, and masking keeps the part that matters.
        // From 30000 to -30000 it is -60000, stored as 5536; a reader adding that to 30000 wraps
        // round to -30000.
        const unsigned delta = static_cast<unsigned>(current - previous);
        if (s.sixteenBit) {
            b.u16(delta & 0xFFFF);
        } else {
            b.u8(delta & 0xFF);
        }
        previous = current;
    }
}

void writeInstrumentBody(Bytes& b, const Instrument& ins) {
    b.u32(kSampleHeaderSize);
    for (const std::uint8_t index : ins.sampleForNote) b.u8(index);
    writeEnvelopePoints(b, ins.volumeEnvelope);
    writeEnvelopePoints(b, ins.panningEnvelope);
    b.u8(static_cast<unsigned>(ins.volumeEnvelope.points.size()));
    b.u8(static_cast<unsigned>(ins.panningEnvelope.points.size()));
    writeEnvelopeIndices(b, ins.volumeEnvelope);
    writeEnvelopeIndices(b, ins.panningEnvelope);
    b.u8(envelopeType(ins.volumeEnvelope));
    b.u8(envelopeType(ins.panningEnvelope));
    b.u8(ins.vibratoType);
    b.u8(ins.vibratoSweep);
    b.u8(ins.vibratoDepth);
    b.u8(ins.vibratoRate);
    b.u16(ins.fadeout);
}

void writeInstrument(Bytes& b, const Instrument& ins) {
    const std::size_t start = b.size();
    const bool hasSamples = !ins.samples.empty();
    b.u32(hasSamples ? kInstrumentHeaderSize : kEmptyInstrumentHeaderSize);
    b.text(ins.name, 22);
    b.u8(0);  // type
    b.u16(static_cast<unsigned>(ins.samples.size()));
    // The 29 bytes written so far (4 + 22 + 1 + 2) are the whole header of an instrument without
    // samples.
    if (!hasSamples) return;
    writeInstrumentBody(b, ins);
    // The fields up to here take 241 bytes, which leaves 22 to fill. The subtraction is unsigned,
    // so the fields must not outgrow kInstrumentHeaderSize.
    b.zeros(kInstrumentHeaderSize - (b.size() - start));  // reserved
    // All the sample headers come before any sample data, so the two loops cannot be merged.
    for (const Sample& s : ins.samples) writeSampleHeader(b, s);
    for (const Sample& s : ins.samples) writeSampleData(b, s);
}

}  // namespace

// The cells are sized by the channel count at the time of the call, so set `channels` first;
// changing it later makes checkPattern refuse the pattern. The returned reference holds only until
// `patterns` next grows.
Pattern& Module::addPattern(int rows) {
    Pattern pattern;
    pattern.rows = rows;
    pattern.cells.resize(static_cast<std::size_t>(rows > 0 ? rows : 0) * static_cast<std::size_t>(channels));
    patterns.push_back(std::move(pattern));
    return patterns.back();
}

std::vector<std::uint8_t> writeModule(const Module& module) {
    std::vector<std::uint8_t> out;
    // An empty result is a clear sign of a fault, since a valid module gives at least the 336
    // bytes of its header.
    if (!checkModule(module).empty()) return out;
    Bytes b(out);
    writeHeader(b, module);
    for (const Pattern& p : module.patterns) writePattern(b, p);
    for (const Instrument& ins : module.instruments) writeInstrument(b, ins);
    return out;
}

bool writeModuleFile(const std::string& path, const Module& module, std::string* error) {
    const std::vector<std::uint8_t> bytes = writeModule(module);
    if (bytes.empty()) {
        // writeModule returns no reason, so the check is run again to get one. The file has not
        // been touched at this point.
        if (error != nullptr) *error = "cannot write " + path + ": " + checkModule(module);
        return false;
    }
    return writeFileAtomically(path, bytes.data(), bytes.size(), error);
}

}  // namespace xm

// The XM writer at the byte level: header fields, cell packing, delta-coded
// samples, the faults it refuses, and files.
#include "tests/support/TempPath.h"
#include "tools/xm/TestTune.h"
#include "tools/xm/XmWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads little-endian without a bounds check, so the caller must know that both bytes exist.
unsigned u16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

// The 60 bytes before the header size field plus the 276 that field holds.
constexpr std::size_t kHeaderEnd = 336;
// The pattern header takes 9 bytes, the last two of which give the size of the packed cells.
constexpr std::size_t kPatternData = kHeaderEnd + 9;

// Two channels, one pattern of one row, no instruments.
xm::Module oneRow() {
    // Its two empty cells pack to one byte each, so the pattern data is 2 bytes long and later
    // offsets can be worked out by hand.
    xm::Module m;
    m.channels = 2;
    m.addPattern(1);
    m.order = {0};
    return m;
}

TEST(XmBytes, HeaderFields) {
    xm::Module m = xm::makeTestTune({16, 3, 5, 140});
    m.name = "a name longer than twenty characters";
    m.restart = 1;
    // Four orders over three patterns keep the two counts apart, so swapped fields would show up
    // below.
    m.order = {2, 0, 1, 1};
    const Bytes b = xm::writeModule(m);
    ASSERT_GT(b.size(), kHeaderEnd);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 17), "Extended Module: ");
    EXPECT_EQ(std::string(b.begin() + 17, b.begin() + 37), "a name longer than t");
    EXPECT_EQ(b[37], 0x1A);
    EXPECT_EQ(u16(b, 58), 0x0104u);
    EXPECT_EQ(u32(b, 60), 276u);
    const unsigned expected[] = {4, 1, 4, 3, 2, 1, 5, 140};  // orders .. flags, speed, BPM
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(u16(b, 64 + 2 * i), expected[i]) << i;
    // The order table starts at byte 80 and holds 2, 0, 1, 1; byte 84 is the first unused entry
    // and must be 0.
    EXPECT_EQ(b[80], 2);
    EXPECT_EQ(b[83], 1);
    EXPECT_EQ(b[84], 0);
}

// A flag byte has 0x80 set and one bit for each field that follows: 1 note, 2 instrument, 4
// volume, 8 effect, 0x10 parameter. Instrument and parameter thus give 0x80 + 2 + 0x10 = 0x92. A
// full cell can go without the flag byte because notes stay below 0x80.
TEST(XmBytes, CellsArePacked) {
    struct Case {
        xm::Cell cell;
        Bytes packed;
    };
    const Case cases[] = {
        {{}, {0x80}},
        {{49, 0, 0, 0, 0}, {0x81, 49}},
        {{0, 3, 0, 0, 0x20}, {0x92, 3, 0x20}},
        {{0, 0, 0x40, 0x0F, 0}, {0x8C, 0x40, 0x0F}},
        {{xm::kKeyOff, 0, 0, 0, 0}, {0x81, 97}},
        {{61, 2, 0x50, 0x0C, 0x10}, {61, 2, 0x50, 0x0C, 0x10}},  // full: no flag byte
    };
    for (const Case& c : cases) {
        xm::Module m = oneRow();
        // The cells name instruments up to 3, and the writer refuses a cell whose instrument does
        // not exist.
        m.instruments.resize(3);
        m.patterns[0].at(0, 1, m.channels) = c.cell;
        const Bytes b = xm::writeModule(m);
        ASSERT_FALSE(b.empty());
        // The one extra byte is the empty cell of channel 0.
        EXPECT_EQ(u16(b, kHeaderEnd + 7), 1 + c.packed.size());
        EXPECT_EQ(b[kPatternData], 0x80);  // channel 0 is empty
        const Bytes got(b.begin() + kPatternData + 1, b.begin() + kPatternData + 1 + c.packed.size());
        EXPECT_EQ(got, c.packed) << "note " << int(c.cell.note);
    }
}

// The last bytes of a module whose one instrument holds `sample`.
Bytes sampleBytes(const xm::Sample& sample, std::size_t count) {
    // Sample data comes last in the file, so with a single sample it can be taken from the end
    // without working out offsets.
    xm::Module m = oneRow();
    m.instruments.resize(1);
    m.instruments[0].samples.push_back(sample);
    const Bytes b = xm::writeModule(m);
    EXPECT_GE(b.size(), count);
    return Bytes(b.end() - static_cast<std::ptrdiff_t>(count), b.end());
}

TEST(XmBytes, EightBitSamplesAreDeltasOfTheHighByte) {
    xm::Sample s;
    s.sixteenBit = false;
    // The low bytes are dropped, which leaves 0, 100, -100 and 127 to take differences of.
    s.data = {0, 100 * 256, -100 * 256, 127 * 256 + 255};
    EXPECT_EQ(sampleBytes(s, 4), (Bytes{0, 100, 56, 227}));  // 0, +100, -200, +227 (mod 256)
}

// Wrapping loses nothing, because the reader adds up in 16 bits too: the last delta is stored as
// 1, and 32767 + 1 wraps to -32768.
TEST(XmBytes, SixteenBitSamplesAreDeltasWrapped) {
    xm::Sample s;
    s.data = {1000, -1000, 32767, -32768};
    // +1000, -2000, +33767, -65535 in 16 bits, little-endian.
    EXPECT_EQ(sampleBytes(s, 8), (Bytes{0xE8, 0x03, 0x30, 0xF8, 0xE7, 0x83, 0x01, 0x00}));
}

// The module gives lengths and loop points in samples while the file wants bytes, so each value
// doubles at 16 bits: 100 becomes 200, 10 becomes 20 and 80 becomes 160.
TEST(XmBytes, SampleHeaderCountsBytes) {
    xm::Module m = oneRow();
    xm::Sample s;
    s.data.resize(100);
    s.loop = xm::LoopType::PingPong;
    s.loopStart = 10;
    s.loopLength = 80;
    m.instruments.resize(1);
    m.instruments[0].samples.push_back(s);
    const Bytes b = xm::writeModule(m);
    // Skips the two packed cells of the single row.
    const std::size_t instrument = kPatternData + 2;
    EXPECT_EQ(u32(b, instrument), 263u);
    const std::size_t header = instrument + 263;
    EXPECT_EQ(u32(b, header), 200u);
    EXPECT_EQ(u32(b, header + 4), 20u);
    EXPECT_EQ(u32(b, header + 8), 160u);
    EXPECT_EQ(b[header + 14], 0x12);  // ping-pong, 16-bit
    // 40 bytes of sample header and then the data, with nothing after it.
    EXPECT_EQ(b.size(), header + 40 + 200);
}

// The output may depend on nothing but the module, such as the time or unset memory.
TEST(XmBytes, SameModuleSameBytes) {
    EXPECT_EQ(xm::writeModule(xm::makeTestTune()), xm::writeModule(xm::makeTestTune()));
}

// Each entry spoils one thing in a good tune. Several sit just outside the limit: restart 2 with
// two orders, instrument 3 with two instruments, and note 98, one above the key-off 97.
TEST(XmBytes, FaultsAreRefused) {
    const std::pair<const char*, std::function<void(xm::Module&)>> cases[] = {
        {"odd channels", [](xm::Module& m) { m.channels = 3; }},
        {"no order", [](xm::Module& m) { m.order.clear(); }},
        {"order past patterns", [](xm::Module& m) { m.order.push_back(7); }},
        {"restart past order", [](xm::Module& m) { m.restart = 2; }},
        {"speed 0", [](xm::Module& m) { m.speed = 0; }},
        {"BPM 31", [](xm::Module& m) { m.bpm = 31; }},
        {"cells short", [](xm::Module& m) { m.patterns[0].cells.pop_back(); }},
        {"rows 0", [](xm::Module& m) { m.patterns[0].rows = 0; }},
        {"note 98", [](xm::Module& m) { m.patterns[0].cells[0].note = 98; }},
        {"missing instrument", [](xm::Module& m) { m.patterns[0].cells[0].instrument = 3; }},
        {"loop past end", [](xm::Module& m) { m.instruments[0].samples[0].loopLength = 65; }},
        {"note to no sample", [](xm::Module& m) { m.instruments[0].sampleForNote[40] = 1; }},
        {"13 envelope points", [](xm::Module& m) { m.instruments[1].volumeEnvelope.points.resize(13); }},
        {"envelope value 65", [](xm::Module& m) { m.instruments[1].volumeEnvelope.points[0].value = 65; }},
        {"envelope ticks back", [](xm::Module& m) { m.instruments[1].volumeEnvelope.points[2].tick = 4; }},
        {"sustain past points", [](xm::Module& m) { m.instruments[1].volumeEnvelope.sustainPoint = 3; }},
        {"loop without end", [](xm::Module& m) { m.instruments[1].panningEnvelope.loopStart = 0; }},
    };
    // The unspoiled tune must have no fault, or every case below would pass for the wrong reason.
    ASSERT_EQ(xm::checkModule(xm::makeTestTune()), "");
    for (const auto& [name, spoil] : cases) {
        xm::Module m = xm::makeTestTune();
        spoil(m);
        EXPECT_NE(xm::checkModule(m), "") << name;
        // The writer has to refuse whatever checkModule objects to, and it does so with an empty
        // result.
        EXPECT_TRUE(xm::writeModule(m).empty()) << name;
    }
}

TEST(XmBytes, FileHoldsTheBytes) {
    const std::string path = tempPath("bytes.xm");
    ASSERT_TRUE(xm::writeModuleFile(path, xm::makeTestTune()));
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators give the raw bytes; formatted reading would skip those that look
    // like white space.
    const Bytes read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(read, xm::writeModule(xm::makeTestTune()));
    std::remove(path.c_str());
    EXPECT_FALSE(xm::writeModuleFile(::testing::TempDir() + "no/such/folder/x.xm", xm::makeTestTune()));
    xm::Module broken = xm::makeTestTune();
    // The path itself can be written, as shown above, so this failure comes from the module alone.
    broken.channels = 0;
    EXPECT_FALSE(xm::writeModuleFile(path, broken));
}

}  // namespace

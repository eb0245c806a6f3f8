/*
 * Turns note names, chords and short text patterns into the cells of XM patterns. Constructing a
 * Writer appends one pattern to the module and to the play order; its methods then fill that
 * pattern, mostly through put and keyOff. Later calls overwrite earlier ones in the same cell.
 * Some methods also read what is already there: pads looks for held notes, back into the previous
 * pattern, and echo copies a channel, so the material they depend on must be written first.
 */
#include "tools/content/tune/Score.h"

#include "tools/content/tune/Instruments.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace content {

// Returns the XM number of a name such as C4, which is 4 * 12 + 0 + 1 = 49, or 0, an empty note,
// if the name cannot be read.
std::uint8_t note(const std::string& name) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
    int semitone = base[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        semitone += 1, ++i;
    else if (name[i] == 'b')
        semitone -= 1, ++i;
    if (i >= name.size() || name[i] < '0' || name[i] > '7') return 0;
    const int n = (name[i] - '0') * 12 + semitone + 1;
    // The accidental can push a note out of range: B#7 would come to 97, which XM reads as
    // key-off, and Cb0 to 0.
    return n >= 1 && n <= 96 ? static_cast<std::uint8_t>(n) : 0;
}

std::uint8_t vol(int volume) { return static_cast<std::uint8_t>(0x10 + std::clamp(volume, 0, 64)); }

Chord chord(const char* bass, const char* voices) {
    Chord c{note(bass), {}};
    std::istringstream in(voices);
    std::string name;
    for (std::uint8_t& v : c.voices) {
        in >> name;
        v = note(name);
    }
    return c;
}

// The index is taken before the pattern is added, so it names the new one.
Writer::Writer(xm::Module& module, int rows) : module_(module), index_(module.patterns.size()), rows_(rows) {
    module.addPattern(rows);
    module.order.push_back(static_cast<std::uint8_t>(index_));
}

// Fetched by index each time, so it still finds the right pattern after others have been added to
// the module.
xm::Pattern& Writer::pattern() { return module_.patterns[index_]; }

xm::Cell& Writer::cell(int row, int channel) { return pattern().at(row, channel, module_.channels); }

void Writer::put(int row, int channel, std::uint8_t n, std::uint8_t instrument, int volume, std::uint8_t effect,
                 std::uint8_t param) {
    // Rows outside the pattern are dropped, so phrases may run past its end.
    if (row < 0 || row >= rows_) return;
    xm::Cell& c = cell(row, channel);
    c.note = n;
    c.instrument = instrument;
    c.volume = vol(volume);
    // Without an effect, one already in the cell is kept, so effect may be called before or after
    // put.
    if (effect != 0 || param != 0) c.effect = effect, c.param = param;
}

void Writer::keyOff(int row, int channel) {
    if (row < 0 || row >= rows_) return;
    xm::Cell& c = cell(row, channel);
    // Clears the whole cell first, including its volume and effect.
    c = xm::Cell{};
    c.note = xm::kKeyOff;
}

void Writer::effect(int row, int channel, std::uint8_t effect, std::uint8_t param) {
    if (row < 0 || row >= rows_) return;
    cell(row, channel).effect = effect;
    cell(row, channel).param = param;
}

void Writer::drumLine(int channel, std::uint8_t instrument, const char* bar, int from, int to, int volume) {
    for (int row = from; row < to && row < rows_; ++row) {
        const char c = bar[(row - from) % kBar];
        // At volume 48, x plays 48, o plays 36 and g plays 16; other characters leave the cell
        // alone.
        const int v = c == 'x' ? volume : c == 'o' ? volume * 3 / 4 : c == 'g' ? volume / 3 : -1;
        if (v >= 0) put(row, channel, note("C4"), instrument, v);
    }
}

void Writer::hatLine(const char* bar, int from, int to, int volume) {
    for (int row = from; row < to && row < rows_; ++row) {
        const char c = bar[(row - from) % kBar];
        // Closed and open hats share one channel, so a closed hat cuts off an open one that is
        // still ringing.
        if (c == 'c') put(row, kChHats, note("C4"), kHatClosed, volume);
        if (c == 'g') put(row, kChHats, note("C4"), kHatClosed, volume / 2);
        if (c == 'o') put(row, kChHats, note("C4"), kHatOpen, volume * 4 / 5);
    }
}

void Writer::melody(int channel, std::uint8_t instrument, const std::string& tokens, int row, int volume) {
    std::istringstream in(tokens);
    std::string t;
    for (; in >> t; ++row) {
        // Each token takes one row: a dash is a key-off, a dot leaves the row untouched, and
        // anything else is read as a note.
        if (t == "-")
            keyOff(row, channel);
        else if (t != ".")
            put(row, channel, note(t), instrument, volume);
    }
}

// Returns the last note started before this row, or 0 if a key-off came after it or nothing is
// found.
std::uint8_t Writer::heldNote(int channel, int row) {
    // Back through this pattern, then through the one played before it.
    for (int r = row - 1; r >= 0; --r) {
        const std::uint8_t n = cell(r, channel).note;
        if (n != 0) return n == xm::kKeyOff ? 0 : n;
    }
    if (index_ == 0) return 0;
    const xm::Pattern& before = module_.patterns[index_ - 1];
    for (int r = before.rows - 1; r >= 0; --r) {
        const std::uint8_t n = before.cells[static_cast<std::size_t>(r * module_.channels + channel)].note;
        if (n != 0) return n == xm::kKeyOff ? 0 : n;
    }
    return 0;
}

void Writer::pads(const std::vector<Chord>& chords, int row, int length, int volume) {
    static const std::uint8_t panning[4] = {0x50, 0x70, 0x90, 0xB0};
    for (std::size_t k = 0; k < chords.size(); ++k) {
        const int at = row + static_cast<int>(k) * length;
        for (int v = 0; v < 4; ++v) {
            const std::uint8_t n = chords[k].voices[static_cast<std::size_t>(v)];
            // A voice already holding the note keeps sounding rather than starting again.
            if (heldNote(kChPad + v, at) != n) put(at, kChPad + v, n, kPad, volume, 0x08, panning[v]);
        }
    }
}

void Writer::padsOff(int row) {
    for (int v = 0; v < 4; ++v) keyOff(row, kChPad + v);
}

void Writer::bassLine(const std::vector<Chord>& chords, int row, int length, const char* bar,
                      const std::vector<int>& intervals, int hold, int volume) {
    for (std::size_t k = 0; k < chords.size(); ++k) {
        for (int r = 0; r < length; ++r) {
            const char c = bar[r % kBar];
            // A digit picks an entry of intervals, in semitones above the chord's bass: with {0,
            // 12}, 1 plays the octave.
            if (c < '0' || c > '9') continue;
            const int at = row + static_cast<int>(k) * length + r;
            put(at, kChBass, static_cast<std::uint8_t>(chords[k].bass + intervals[static_cast<std::size_t>(c - '0')]),
                kBass, volume);
            // The key-off goes only into a cell without a note. If a later step of the line falls
            // on that row, its put replaces the key-off.
            if (hold > 0 && at + hold < rows_ && cell(at + hold, kChBass).note == 0) keyOff(at + hold, kChBass);
        }
    }
}

void Writer::arpeggio(const std::vector<Chord>& chords, int row, int length, const std::vector<int>& order, int octaves,
                      int volume) {
    for (std::size_t k = 0; k < chords.size(); ++k) {
        for (int r = 0; r < length; ++r) {
            const int i = order[static_cast<std::size_t>(r) % order.size()];
            // Values in order from 4 up reach into higher octaves: 5 is voice 1 one octave up.
            const int n = chords[k].voices[static_cast<std::size_t>(i % 4)] + 12 * (octaves + i / 4);
            put(row + static_cast<int>(k) * length + r, kChArp, static_cast<std::uint8_t>(n), kPluck,
                r % 2 == 0 ? volume : volume * 2 / 3, 0x08, 0x60);
        }
    }
}

void Writer::snareRoll(int from, int to, int low, int high, int step) {
    for (int row = from; row < to; row += step) {
        // The ramp reaches high on row to - 1. From 0 to 16 in steps of 2, with volumes 20 to 50,
        // the last hit is on row 14 at 48.
        const float k = to - from > 1 ? static_cast<float>(row - from) / static_cast<float>(to - from - 1) : 1.0f;
        put(row, kChSnare, note("C4"), kSnare, low + static_cast<int>(std::lround(k * (high - low))));
    }
}

void Writer::echo(int from, int to, int delay, float level, std::uint8_t panning) {
    // Going backwards keeps an echo from being echoed again when both channels are the same.
    // Starting delay rows before the end keeps each copy inside this pattern.
    for (int row = rows_ - 1 - delay; row >= 0; --row) {
        const xm::Cell source = cell(row, from);
        if (source.note == 0) continue;
        // Key-offs are delayed as well, so the echoed notes keep their length.
        if (source.note == xm::kKeyOff) {
            keyOff(row + delay, to);
            continue;
        }
        const int v = static_cast<int>(std::lround((source.volume - 0x10) * level));
        put(row + delay, to, source.note, source.instrument, v, 0x08, panning);
    }
}

}  // namespace content

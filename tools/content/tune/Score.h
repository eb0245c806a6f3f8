// Writing music into XM patterns: note names, drum lines written as text,
// melodies as tokens, chords, bass lines, arpeggios and echoes. A row is a
// sixteenth note; a bar is 16 rows.
#pragma once

#include "tools/xm/XmWriter.h"

#include <array>
#include <string>
#include <vector>

namespace content {

// Channels of the tune.
enum Channel : int {
    kChKick = 0,
    kChSnare,
    kChClap,
    kChHats,
    kChCrash,
    kChBass,
    kChPad,  // four voices: kChPad .. kChPad + 3
    kChArp = kChPad + 4,
    kChLead,
    kChLeadEcho,
    kChBell,
    kChBellEcho,
    kChFx,
    kChannelCount,
};

constexpr int kBar = 16;

// "C4", "F#3", "Bb5" as an XM note (C-4 = 49); 0 for anything else.
std::uint8_t note(const std::string& name);
// XM volume column byte for a volume 0..64.
std::uint8_t vol(int volume);

struct Chord {
    std::uint8_t bass;
    std::array<std::uint8_t, 4> voices;
};
// chord("A1", "G3 C4 E4 A4")
Chord chord(const char* bass, const char* voices);

// One pattern being written.
class Writer {
public:
    Writer(xm::Module& module, int rows);

    int rows() const { return rows_; }
    xm::Cell& cell(int row, int channel);
    void put(int row, int channel, std::uint8_t note, std::uint8_t instrument, int volume, std::uint8_t effect = 0,
             std::uint8_t param = 0);
    void keyOff(int row, int channel);
    void effect(int row, int channel, std::uint8_t effect, std::uint8_t param);

    // A bar of 16 characters repeated over [from, to): 'x' loud, 'o' softer,
    // 'g' ghost, '.' nothing.
    void drumLine(int channel, std::uint8_t instrument, const char* bar, int from, int to, int volume);
    // Closed ('c', softer 'g') and open ('o') hats.
    void hatLine(const char* bar, int from, int to, int volume);
    // Tokens from `row`: a note name starts a note, '.' holds, '-' keys off.
    void melody(int channel, std::uint8_t instrument, const std::string& tokens, int row, int volume);
    // Pads: each chord held for `length` rows; a voice whose note does not
    // change keeps sounding.
    void pads(const std::vector<Chord>& chords, int row, int length, int volume);
    void padsOff(int row);
    // Bass: offsets (semitones above the chord's bass) on the rows of the
    // pattern string ('0'..'9' index `intervals`), each note cut after `hold` rows.
    void bassLine(const std::vector<Chord>& chords, int row, int length, const char* bar,
                  const std::vector<int>& intervals, int hold, int volume);
    // Sixteenths through the chord's voices raised by `octaves`, in `order`.
    void arpeggio(const std::vector<Chord>& chords, int row, int length, const std::vector<int>& order, int octaves,
                  int volume);
    // Rolls of the snare over [from, to), rising from `low` to `high`.
    void snareRoll(int from, int to, int low, int high, int step = 1);
    // Copies the notes of `from` onto `to`, `delay` rows later and quieter.
    void echo(int from, int to, int delay, float level, std::uint8_t panning);

private:
    xm::Pattern& pattern();
    // The note sounding on `channel` just before `row` (0 for none).
    std::uint8_t heldNote(int channel, int row);
    xm::Module& module_;
    std::size_t index_;
    int rows_;
};

}  // namespace content

// Shared by the files that compose the tune's sections.
#pragma once

#include "tools/content/tune/Score.h"

#include <vector>

namespace content {

// Progressions, one chord a bar.
struct Progressions {
    // Voice order matters, because pads compares each voice with its own previous note: from the
    // third chord to the fourth, G3 and G4 keep sounding while the two middle voices move.
    std::vector<Chord> groove = {chord("A1", "G3 C4 E4 A4"), chord("F1", "F3 A3 C4 E4"), chord("C2", "G3 C4 E4 G4"),
                                 chord("G1", "G3 B3 D4 G4")};
    std::vector<Chord> night = {chord("D2", "F3 A3 C4 E4"), chord("A1", "E3 G3 C4 E4"), chord("Bb1", "F3 A3 D4 F4"),
                                chord("C2", "E3 G3 C4 E4")};
    std::vector<Chord> space = {chord("F1", "E3 A3 C4 E4"), chord("G1", "E3 G3 B3 D4"), chord("E2", "D3 G3 B3 E4"),
                                chord("A1", "E3 G3 B3 C4")};
    // The F1 and D2 chords share F3 A3 C4, so only the fourth voice moves there, from E4 to D4.
    std::vector<Chord> drive = {chord("A1", "G3 C4 E4 A4"), chord("F1", "F3 A3 C4 E4"), chord("D2", "F3 A3 C4 D4"),
                                chord("E2", "E3 G#3 B3 E4")};
    std::vector<Chord> lift = {chord("F1", "F3 A3 C4 E4"), chord("G1", "G3 B3 D4 G4"), chord("E2", "G3 B3 D4 E4"),
                               chord("A1", "G3 C4 E4 A4")};
    Chord dominant = chord("E2", "E3 G#3 B3 E4");
    Chord turnD = chord("D2", "F3 A3 C4 D4"), turnG = chord("G1", "G3 B3 D4 G4");
    Chord finalChord = chord("C2", "E3 G3 C4 D4");
};

// Semitones above the chord's bass, picked by the digits in the bar strings: over A1, '0' plays
// A1, '1' plays A2 and '2' plays E2. A digit above 2 would have no entry.
inline const std::vector<int> kGrooveBass = {0, 12, 7};
inline constexpr const char* kGrooveBar = "0..0..1.0..01.2.";
inline constexpr const char* kDriveBar = "0.1.0.1.0.1.0.1.";
inline constexpr const char* kHalfBar = "0.........0.1.2.";
// Sixteen entries, one for each row of a bar. Values above 3 go past a chord's four voices, here
// and in kArpRoll, so arpeggio cannot use them as plain indices into voices.
inline const std::vector<int> kArpUp = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 4, 3};
inline const std::vector<int> kArpRoll = {0, 2, 1, 3, 2, 4, 3, 5, 4, 6, 5, 3, 4, 2, 3, 1};

void crash(Writer& w, int row, int volume = 48);
void groove(Writer& w, int from, int to, bool full);

// The sections in the order they play; each adds its patterns and orders.
void intro(xm::Module& m, const Progressions& p);
void orbit(xm::Module& m, const Progressions& p);
void night(xm::Module& m, const Progressions& p);
void breakdown(xm::Module& m, const Progressions& p);
void tunnel(xm::Module& m, const Progressions& p);
void candy(xm::Module& m, const Progressions& p);
void greetings(xm::Module& m, const Progressions& p);
void ending(xm::Module& m, const Progressions& p);

}  // namespace content

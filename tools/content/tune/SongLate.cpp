// The second half of the tune: the candy hook, the greetings at the faster
// tempo, the outro and the final chord; and the whole song put together.
#include "tools/content/tune/Instruments.h"
#include "tools/content/tune/Song.h"
#include "tools/content/tune/SongParts.h"
#include "tools/content/tune/Timing.h"

#include <string>

namespace content {
namespace {

// Four bars of 16 tokens, 64 rows in all, each ending in a space so that join keeps the tokens
// apart. Both hooks open with the same bar and key off on row 60, which leaves a gap before the
// next pattern.
const char* const kHookA[4] = {"E5 . . . G5 . E5 . D5 . C5 . D5 . E5 . ", "A5 . . . G5 . E5 . C5 . . . . . E5 . ",
                               "G5 . . . E5 . G5 . C6 . . . B5 . G5 . ", "A5 . . . G5 . . . D5 . . . - . . . "};
const char* const kHookB[4] = {"E5 . . . G5 . E5 . D5 . C5 . D5 . E5 . ", "A5 . . . C6 . A5 . G5 . E5 . . . C5 . ",
                               "D5 . . . E5 . G5 . E5 . D5 . C5 . . . ", "B4 . . . C5 . D5 . . . . . - . . . "};

// Reads four entries; the bound in the parameter is not enforced by the language, so callers must
// pass an array at least that long.
std::string join(const char* const bars[4]) { return std::string(bars[0]) + bars[1] + bars[2] + bars[3]; }

// Speed (ticks a row) and tempo set on the first row, in two effect columns
// that carry nothing else.
void setTempo(Writer& w, int speed, int bpm) {
    // Effect 0x0F sets the speed for values below 0x20 and the tempo from 0x20 up, so 7 and 150
    // each need a cell. Drum notes written later land in these same row 0 cells, so the tempo
    // depends on those writes leaving the effect columns alone.
    w.effect(0, kChKick, 0x0F, static_cast<std::uint8_t>(speed));
    w.effect(0, kChSnare, 0x0F, static_cast<std::uint8_t>(bpm));
}

}  // namespace

// Three patterns of 64 rows, 24 s, carry the tune from 63 s to 87 s with hook A, then B, then A
// again over one backing.
void candy(xm::Module& m, const Progressions& p) {
    for (int part = 0; part < 3; ++part) {
        Writer w(m, 64);
        groove(w, 0, part == 2 ? 56 : 64, true);
        w.pads(p.groove, 0, 16, 18);
        w.bassLine(p.groove, 0, 16, kGrooveBar, kGrooveBass, 2, 56);
        w.arpeggio(p.groove, 0, 16, kArpRoll, 1, 22);
        const std::string hook = join(part == 1 ? kHookB : kHookA);
        w.melody(kChLead, kLead, hook, 0, 60);
        w.echo(kChLead, kChLeadEcho, 3, 0.4f, 0x40);
        if (part == 0) {
            crash(w, 0, 56);
            w.put(0, kChFx, note("C4"), kBoom, 50);
        }
        if (part == 2) {
            // The bells double the hook an octave up; a fill leads into the greetings.
            std::string high;
            // Only octave digits change, so note letters, holds and key-offs keep their rows: "B5
            // . C6 ." becomes "B6 . C7 .".
            for (const char c : hook) high += (c >= '4' && c <= '6') ? static_cast<char>(c + 1) : c;
            w.melody(kChBell, kBell, high, 0, 22);
            w.drumLine(kChKick, kKick, "x.x.x.x.", 56, 64, 60);
            w.snareRoll(56, 64, 24, 56);
            w.put(32, kChFx, note("C4"), kRiser, 40);  // 83 s: peaks at the cut
        }
    }
}

void greetings(xm::Module& m, const Progressions& p) {
    // Five bars a pair: the four of the progression and a turnaround.
    const std::vector<Chord> turn = {p.turnD, p.turnG};
    const char* bells[5] = {"A5 . . . . . . . C6 . . . . . . . ", "B5 . . . . . . . D6 . . . . . . . ",
                            "B5 . . . . . . . G5 . . . . . . . ", "A5 . . . . . . . E5 . . . . . . . ",
                            "F5 . . . A5 . . . B5 . . . D6 . . . "};
    const char* tune[5] = {"A5 . . . C6 . . . A5 . G5 . F5 . E5 . ", "D5 . . . G5 . . . B5 . . . A5 . G5 . ",
                           "G5 . . . E5 . . . B4 . . . E5 . G5 . ", "A5 . . . . . . . E5 . . . C5 . . . ",
                           "D5 . F5 . A5 . . . B5 . . . D6 . . . "};
    const char* high[5] = {"C6 . . . A5 . C6 . F6 . . . E6 . C6 . ", "D6 . . . B5 . D6 . G6 . . . D6 . B5 . ",
                           "E6 . . . B5 . G5 . B5 . . . D6 . E6 . ", "C6 . . . . . . . A5 . . . E5 . . . ",
                           "F5 . A5 . C6 . . . D6 . . . B5 . . . "};
    for (int part = 0; part < 3; ++part) {
        Writer w(m, 80);
        // Set once, because speed and tempo stay in force through the next two patterns until
        // ending sets 6 and 120 again.
        if (part == 0) setTempo(w, 7, 150);
        crash(w, 0, part == 0 ? 56 : 44);
        groove(w, 0, 72, true);
        w.pads(p.lift, 0, 16, 18);
        // Each turnaround chord lasts half a bar, rows 64 to 71 and 72 to 79, and the bass string
        // written for them is eight characters long to match.
        w.pads(turn, 64, 8, 18);
        w.bassLine(p.lift, 0, 16, kGrooveBar, kGrooveBass, 2, 56);
        w.bassLine(turn, 64, 8, "0..0..1.", kGrooveBass, 2, 56);
        w.arpeggio(p.lift, 0, 16, part == 0 ? kArpUp : kArpRoll, 1, 22);
        w.arpeggio(turn, 64, 8, kArpUp, 1, 22);
        std::string bell, lead;
        for (int bar = 0; bar < 5; ++bar) {
            bell += bells[bar];
            lead += part == 1 ? tune[bar] : high[bar];
        }
        // The first pattern leaves the lead silent, so the bells carry it at 40; once the lead
        // plays they drop to 26 beneath it.
        w.melody(kChBell, kBell, bell, 0, part == 0 ? 40 : 26);
        w.echo(kChBell, kChBellEcho, 3, 0.45f, 0xC0);
        if (part > 0) {
            w.melody(kChLead, kLead, lead, 0, 60);
            w.echo(kChLead, kChLeadEcho, 3, 0.4f, 0x40);
        }
        w.drumLine(kChKick, kKick, "x.x.x.x.", 72, 80, 58);
        w.snareRoll(72, 80, 22, part == 2 ? 58 : 44);
    }
}

// 56 rows take 7 s, from 115 s to the last cue at 122 s, and the final pattern's 32 rows add 4 s.
void ending(xm::Module& m, const Progressions& p) {
    {
        Writer w(m, 56);
        // Belongs on the first row of this pattern: without it the greetings' tempo would carry on
        // and the final chord would miss its cue.
        setTempo(w, 6, 120);
        crash(w, 0, 56);
        w.put(0, kChFx, note("C4"), kBoom, 52);
        const std::vector<Chord> cadence = {p.lift[0], p.lift[1], p.lift[0], p.lift[1]};
        w.pads(cadence, 0, 16, 26);
        for (int bar = 0; bar < 4; ++bar)
            w.put(bar * 16, kChBass, cadence[static_cast<std::size_t>(bar)].bass, kBass, 44);
        w.drumLine(kChKick, kKick, "x.......x.......", 0, 48, 48);
        w.hatLine("..g...g...g...g.", 0, 48, 24);
        w.melody(kChLead, kLead,
                 "E5 . . . G5 . E5 . D5 . C5 . D5 . E5 . "
                 "D5 . . . . . . . B4 . . . . . . . "
                 "C5 . . . A4 . C5 . E5 . . . . . . . "
                 "D5 . . . . . . -",
                 0, 50);
        w.echo(kChLead, kChLeadEcho, 3, 0.4f, 0x40);
        w.put(24, kChFx, note("C4"), kRiser, 50);  // 118 s: peaks at the final chord
        w.snareRoll(48, 56, 20, 54);
    }
    Writer w(m, 32);
    crash(w, 0, 60);
    w.put(0, kChFx, note("C4"), kBoom, 56);
    w.put(0, kChKick, note("C4"), kKick, 64);
    w.pads({p.finalChord}, 0, 32, 30);
    w.put(0, kChBass, p.finalChord.bass, kBass, 48);
    w.melody(kChBell, kBell, "C6 . E6 . G6 . D6 . E6 . . . G6 . . . C7", 0, 30);
    w.echo(kChBell, kChBellEcho, 3, 0.45f, 0xC0);
    w.melody(kChLead, kLead, "E5 . . . . . . . . . . . . . . . . . . . -", 0, 46);
    // Written after the 32-row pads so that the release at row 20, 2.5 s in, cuts their hold
    // short. The remaining 12 rows, 1.5 s, are left for the sound to die away.
    w.padsOff(20);
    w.keyOff(20, kChBass);
}

// The sections must run in playing order, since songCues refers to their patterns by position.
// Speed 6 at 120 BPM gives 6 * 2.5 / 120 = 0.125 s a row, which the row counts in the sections
// rely on.
xm::Module composeSong() {
    xm::Module m;
    m.name = "zavora";
    m.channels = kChannelCount;
    m.speed = 6;
    m.bpm = 120;
    m.instruments = makeInstruments();
    const Progressions p;
    intro(m, p);
    orbit(m, p);
    night(m, p);
    breakdown(m, p);
    tunnel(m, p);
    candy(m, p);
    greetings(m, p);
    ending(m, p);
    // Needs the finished order list, as it adds up time across the patterns and may write into the
    // first row of the following one. setTempo keeps its BPM in the same snare channel, so the
    // balancing finds that cell taken and leaves it.
    balanceTempo(m, kChSnare);
    applyMixLevels(m);
    return m;
}

// Order positions follow from the patterns each section adds: intro is 0, orbit 1 to 3, night 4
// and 5, and so on. Adding or removing a pattern, or changing its rows, means updating this table.
// The list is built on the first call, and the reference stays valid afterwards.
const std::vector<Cue>& songCues() {
    static const std::vector<Cue> cues = {{7.0, 1},   {30.0, 4},    {40.0, 6},     {50.0, 8},   {63.0, 10},
                                          {87.0, 13}, {96.333, 14}, {105.666, 15}, {115.0, 16}, {122.0, 17}};
    return cues;
}

}  // namespace content

// The tune in sections, one pattern (or two) per stretch of the show:
//
//   0 s     intro        title           Am9 - Fmaj7 - G swell, riser, roll
//   7 s     orbit        three planets   groove in A minor, lead from 15 s
//   30 s    night        planets in row  half-time, bells over Dm9 Am7 Bbmaj7 C
//   40 s    break        still planets   pads and echoing bells, riser to the drop
//   50 s    tunnel       credits         driving bass and arpeggio, lead riff
//   63 s    candy        candy chain     the main hook, twice, with harmonies
//   87 s    greetings    three pairs     faster (speed 7 / 150 BPM: 80 rows = 9.333 s)
//   115 s   outro        logo            back to 120 BPM, F - G cadence
//   122 s   final        end             C add9 and a crash, ringing out
#include "tools/content/tune/Song.h"

#include "tools/content/tune/Instruments.h"
#include "tools/content/tune/Score.h"
#include "tools/content/tune/SongParts.h"

namespace content {

// The note name only gives the sample its playing pitch; kicks and effects in these sections use
// the same C4.
void crash(Writer& w, int row, int volume) { w.put(row, kChCrash, note("C4"), kCrash, volume); }

// Clap and a softer snare strike together on rows 4 and 12, with a ghost snare on row 15. When not
// full, the hats thin out to rows 2, 6, 10 and 14, between the kicks on 0, 4, 8 and 12. Callers
// end the range early where they write a drum fill of their own.
void groove(Writer& w, int from, int to, bool full) {
    w.drumLine(kChKick, kKick, "x...x...x...x...", from, to, 64);
    w.drumLine(kChClap, kClap, "....x.......x...", from, to, 56);
    w.drumLine(kChSnare, kSnare, "....o.......o..g", from, to, 44);
    w.hatLine(full ? "gccgcgcogccgcgco" : "..c...c...c...o.", from, to, 30);
}

// One pattern of 56 rows: at 125 ms a row that is 7 s, the time of the first cue. Three 16-row
// chords fill rows 0 to 47, and the last eight rows carry the drum fill.
void intro(xm::Module& m, const Progressions& p) {
    Writer w(m, 56);
    w.pads({chord("A1", "G3 B3 C4 E4"), p.groove[1], p.groove[3]}, 0, 16, 36);
    w.put(0, kChBass, note("A1"), kBass, 30);
    w.put(16, kChBass, note("F1"), kBass, 30);
    w.put(32, kChBass, note("G1"), kBass, 34);
    w.melody(kChBell, kBell,
             "E6 . . . B5 . . . G5 . . . E5 . . . "
             "C6 . . . A5 . . . E5 . . . C5 . . . "
             "D6 . . . B5 . . . G5 . . . D6 . E6 .",
             0, 34);
    // The echo copies notes already in the bell channel, so it has to follow the melody. Six rows
    // make a delay of 0.75 s.
    w.echo(kChBell, kChBellEcho, 6, 0.5f, 0xC0);
    w.put(24, kChFx, note("C4"), kRiser, 40);  // peaks at the cut, 4 s later
    w.snareRoll(48, 56, 14, 50);
    w.drumLine(kChKick, kKick, "x.x.x.x.", 48, 56, 50);
}

// Patterns of 64, 64 and 56 rows, 184 rows or 23 s, carry the tune from 7 s to 30 s. The lead is
// left out of the first, so it enters at 7 + 8 = 15 s over the same chords and bass.
void orbit(xm::Module& m, const Progressions& p) {
    // Each string is one bar of 16 tokens, one a row, and ends in a space so that joined bars do
    // not fuse two tokens. A dropped token would pull all later notes a row early.
    const char* verse[3] = {"E5 . . . . . D5 . C5 . . . A4 . . . ", "C5 . . . . . A4 . G4 . . . A4 . . . ",
                            "E5 . . . . . D5 . C5 . . . G4 . . . "};
    for (int part = 0; part < 3; ++part) {
        const int rows = part == 2 ? 56 : 64;
        Writer w(m, rows);
        groove(w, 0, part == 2 ? 48 : 64, part > 0);
        w.pads(p.groove, 0, 16, 18);
        w.bassLine(p.groove, 0, 16, kGrooveBar, kGrooveBass, 2, 56);
        w.arpeggio(p.groove, 0, 16, kArpUp, 1, 24);
        if (part == 0) {
            crash(w, 0);
            w.put(0, kChFx, note("C4"), kBoom, 40);
        }
        if (part == 1) {
            w.melody(kChLead, kLead, std::string(verse[0]) + verse[1] + verse[2] + "B4 . . . . . C5 . D5 . . . . . - .",
                     0, 58);
        }
        if (part == 2) {
            w.melody(
                kChLead, kLead,
                std::string(verse[0]) + "C5 . . . . . A4 . G4 . . . E5 . D5 . " + "C5 . . . . . . . . . . . - . . .", 0,
                58);
            // The groove stops at row 48 in this part, so one kick and the roll from row 50 have
            // the drum channels to themselves.
            w.drumLine(kChKick, kKick, "x.......", 48, 56, 60);
            w.snareRoll(50, 56, 24, 52);
        }
        w.echo(kChLead, kChLeadEcho, 3, 0.4f, 0xB0);
    }
}

// Patterns of 64 and 16 rows last 8 s + 2 s. The snare strikes once a bar, on row 8, which gives
// the half-time feel, and the bass shares the kick's rows 0 and 10 before moving on to 12 and 14.
void night(xm::Module& m, const Progressions& p) {
    {
        Writer w(m, 64);
        crash(w, 0, 40);
        w.drumLine(kChKick, kKick, "x.........x.....", 0, 64, 58);
        w.drumLine(kChSnare, kSnare, "........x.......", 0, 64, 54);
        w.hatLine("c.g.c.g.c.g.c.go", 0, 64, 26);
        w.pads(p.night, 0, 16, 24);
        w.bassLine(p.night, 0, 16, kHalfBar, kGrooveBass, 6, 48);
        w.melody(kChBell, kBell,
                 "A5 . . . . . . . E5 . . . . . F5 . "
                 "E5 . . . . . . . C5 . . . . . . . "
                 "D5 . . . . . . . F5 . . . A5 . . . "
                 "G5 . . . . . . . E5 . . . . . . .",
                 0, 40);
        // A slow arpeggio: eighths, the sixteenths between them left empty.
        w.arpeggio(p.night, 0, 16, {0, 0, 2, 2, 1, 1, 3, 3}, 1, 18);
        // Has to run after the arpeggio, which writes the odd rows too. The even rows take entries
        // 0, 2, 4 and 6 of the order, so the voices heard are 0, 2, 1, 3; each entry is doubled so
        // that clearing its second row loses no voice.
        for (int row = 1; row < 64; row += 2) w.cell(row, kChArp) = xm::Cell{};
        w.echo(kChBell, kChBellEcho, 3, 0.45f, 0xC0);
    }
    Writer w(m, 16);
    w.drumLine(kChKick, kKick, "x.........x.....", 0, 16, 58);
    w.pads({p.night[0]}, 0, 16, 24);
    w.bassLine({p.night[0]}, 0, 16, kHalfBar, kGrooveBass, 6, 48);
    w.melody(kChBell, kBell, "F5 . . . E5 . . . D5 . . . A4 . . .", 0, 40);
    w.snareRoll(8, 16, 20, 48);
    w.hatLine("c.g.c.g.cccccccc", 0, 16, 26);
}

// Again 64 + 16 rows, 40 s to 50 s, without kick or hats: the second pattern is one bar on the
// dominant that leads back to the A chord opening the tunnel.
void breakdown(xm::Module& m, const Progressions& p) {
    {
        Writer w(m, 64);
        crash(w, 0, 50);
        w.put(0, kChFx, note("C4"), kBoom, 48);
        w.pads(p.space, 0, 16, 32);
        w.put(0, kChBass, p.space[0].bass, kBass, 36);
        w.keyOff(12, kChBass);
        w.melody(kChBell, kBell,
                 "C6 . . . A5 . . . E5 . . . . . . . "
                 "D6 . . . B5 . . . G5 . . . . . . . "
                 "B5 . . . G5 . . . E5 . . . D5 . . . "
                 "E5 . . . . . . . . . . . . . . .",
                 0, 40);
        w.echo(kChBell, kChBellEcho, 6, 0.5f, 0xC0);
        w.melody(kChLead, kLead,
                 ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . "
                 ". . . . . . . . . . . . . . . . E4 . . . . . . . . . . . G4 . . . ",
                 0, 22);
        w.keyOff(63, kChLead);
        w.put(48, kChFx, note("C4"), kRiser, 56);  // 46 s: peaks at the drop
    }
    Writer w(m, 16);
    w.pads({p.dominant}, 0, 16, 32);
    w.put(0, kChBass, p.dominant.bass, kBass, 40);
    // Two rolls joined at volume 30: hits on every second row up to row 8, then on each row, so
    // the density doubles as the volume climbs.
    w.snareRoll(0, 8, 12, 30, 2);
    w.snareRoll(8, 16, 30, 58);
    w.melody(kChLead, kLead, "B4 . . . . . . . G#4 . . . . . . -", 0, 30);
}

// 64 + 40 = 104 rows, or 13 s, from 50 s to 63 s. The second pattern is two and a half bars long:
// its beat runs for 32 rows and a kick and snare fill takes the last eight.
void tunnel(xm::Module& m, const Progressions& p) {
    const char* riff[4] = {"A4 . C5 . E5 . A5 . G5 . E5 . C5 . E5 . ", "F5 . E5 . C5 . A4 . C5 . . . A4 . . . ",
                           "D5 . F5 . A5 . D6 . C6 . A5 . F5 . A5 . ", "G#5 . . . E5 . . . B4 . . . E5 . . . "};
    for (int part = 0; part < 2; ++part) {
        const int rows = part == 0 ? 64 : 40;
        Writer w(m, rows);
        // The short pattern goes from the second chord straight to the dominant, which starts at
        // row 32 and so has eight rows.
        const std::vector<Chord> chords = part == 0 ? p.drive : std::vector<Chord>{p.drive[0], p.drive[1], p.dominant};
        w.drumLine(kChKick, kKick, "x...x...x...x...", 0, part == 0 ? 64 : 32, 64);
        w.drumLine(kChClap, kClap, "....x.......x...", 0, part == 0 ? 64 : 32, 56);
        w.hatLine("gcocgcocgcocgcoc", 0, part == 0 ? 64 : 32, 30);
        w.pads(chords, 0, 16, 20);
        w.bassLine(chords, 0, 16, kDriveBar, kGrooveBass, 1, 56);
        w.arpeggio(chords, 0, 16, kArpRoll, 1, 26);
        if (part == 0) {
            crash(w, 0, 56);
            w.put(0, kChFx, note("C4"), kBoom, 52);
            w.melody(kChLead, kLead, std::string(riff[0]) + riff[1] + riff[2] + riff[3], 0, 56);
        } else {
            // 16 + 16 + 8 tokens match the 40 rows, and the key-off falls on row 39, the last, so
            // the lead is released before the hook starts.
            w.melody(kChLead, kLead, std::string(riff[0]) + riff[1] + "E5 . . . . . . - ", 0, 56);
            w.drumLine(kChKick, kKick, "x...x...", 32, 40, 60);
            w.snareRoll(32, 40, 26, 56);
        }
        w.echo(kChLead, kChLeadEcho, 3, 0.4f, 0x40);
    }
}

}  // namespace content

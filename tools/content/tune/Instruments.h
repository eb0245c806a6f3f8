// The tune's instruments, synthesized by our own code: drums, bass, pad,
// pluck, lead, bell and two effects. Each is tuned so that the note C-4
// sounds middle C (261.63 Hz); the drums play their recording at C-4.
#pragma once

#include "tools/xm/XmWriter.h"

#include <vector>

namespace content {

// Instrument numbers as the patterns use them (1-based, XM order).
enum Ins : std::uint8_t {
    kKick = 1,
    kSnare,
    kClap,
    kHatClosed,
    kHatOpen,
    kCrash,
    kBass,
    kPad,
    kPluck,
    kLead,
    kBell,
    kRiser,
    kBoom,
};

std::vector<xm::Instrument> makeInstruments();

// The mix: each instrument's level, a factor on every volume the score gives
// it. The score writes the balance of each section; these levels bring the
// whole tune to delivery loudness (-14 LUFS integrated, the true peak under
// -1 dBTP, as libopenmpt renders it) with the louder parts of the kit kept
// back, as no channel can play louder than volume 64.
double mixLevel(std::uint8_t instrument);
// Scales the volume column of every cell that names an instrument by its
// mix level, up to 64.
void applyMixLevels(xm::Module& module);

// Relative note and finetune for a sample recorded at `rate` whose tone is
// `fundamental` Hz, so that C-4 plays it at middle C.
void tuneSample(xm::Sample& sample, int rate, double fundamental);

}  // namespace content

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

// Relative note and finetune for a sample recorded at `rate` whose tone is
// `fundamental` Hz, so that C-4 plays it at middle C.
void tuneSample(xm::Sample& sample, int rate, double fundamental);

}  // namespace content

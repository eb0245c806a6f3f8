// "zavora.xm": the show's tune, about 126 s at speed 6 / 120 BPM (a row is
// 125 ms) with a faster stretch for the greetings, its sections changing on
// the show's cues.
#pragma once

#include "tools/xm/XmWriter.h"

#include <vector>

namespace content {

// A cue of the show and the order position whose pattern starts there.
struct Cue {
    double seconds;
    int order;
};

xm::Module composeSong();
// The cues of the show (7, 30, 40, 50, 63, 87, 96.333, 105.666, 115, 122 s).
const std::vector<Cue>& songCues();

}  // namespace content

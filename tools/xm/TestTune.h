// A short module to try a player with and to build test fixtures from: a
// looped sine (16-bit) playing a little figure on channel 1 and a noise hit
// (8-bit, with a volume envelope) on channel 2, of four channels.
#pragma once

#include "tools/xm/XmWriter.h"

namespace xm {

struct TestTuneShape {
    int rows = 16;     // per pattern
    int patterns = 2;  // played once each, in order
    int speed = 6;     // ticks per row
    int bpm = 125;
};

// Plays for patterns * rows * speed * 2.5 / bpm seconds.
Module makeTestTune(const TestTuneShape& shape = {});

}  // namespace xm

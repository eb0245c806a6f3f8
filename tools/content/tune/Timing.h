// Keeping the tune on the show's clock. libopenmpt plays a tick as a whole
// number of samples (floor(rate * 2.5 / bpm)), so at 44100 Hz and 120 BPM a
// row lasts 5508 samples instead of 5512.5 and the tune runs ahead by 0.08 %.
// The last few rows of each pattern at 119 BPM win that back, so every
// pattern starts within a few milliseconds of its nominal time.
#pragma once

#include "tools/xm/XmWriter.h"

namespace content {

// The output rate the show plays the tune at.
inline constexpr int kPlaybackRate = 44100;

// Samples of one row as libopenmpt plays it, and as the tempo means it.
long playedRowSamples(int speed, int bpm, int rate);
double nominalRowSamples(int speed, int bpm, int rate);

// Puts the slower rows (BPM effect on `channel`) into every pattern that
// plays at the module's starting tempo of 120 BPM.
void balanceTempo(xm::Module& module, int channel);

}  // namespace content

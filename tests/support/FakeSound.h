// A recording double of the sound library (platform/Sound.h) for tests that
// run without sound hardware. Every call is appended to calls() as its name
// and arguments, e.g. "FSOUND_Init(44100,16,0)", "FMUSIC_LoadSong(zavora.xm)",
// "FMUSIC_PlaySong(module)"; handles are written as "module" / "stream" for
// the live handle the double gave out, "freed module" / "closed stream" once
// released, "null", or "unknown". Results come from settings().
#pragma once

#include "platform/Sound.h"

#include <string>
#include <vector>

namespace fakesound {

struct Settings {
    float version = FSOUND_VERSION;  // what FSOUND_GetVersion reports
    signed char initResult = 1;      // FSOUND_Init
    bool loadSucceeds = true;        // FMUSIC_LoadSong
    bool openSucceeds = true;        // FSOUND_Stream_OpenMpeg
    signed char playResult = 1;      // FMUSIC_PlaySong
    int streamPlayResult = 0;        // FSOUND_Stream_Play: a channel, or -1
    int time = 0;                    // FMUSIC_GetTime and FSOUND_Stream_GetTime
    int step = 0;                    // added to time after each of those readings
};

// What the next calls return; change it freely between calls.
Settings& settings();
// Every call since the last reset, oldest first.
const std::vector<std::string>& calls();
// Clears the calls, restores the default settings and makes the handles live.
void reset();

// The handles the double gives out.
FMUSIC_MODULE* module();
FSOUND_STREAM* stream();

}  // namespace fakesound

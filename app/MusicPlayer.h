// The tune, and its position: the one clock of the show.
#pragma once

#include <cstdint>

struct FMUSIC_MODULE;
struct FSOUND_STREAM;

class MusicPlayer {
public:
    // mode: 1 = tracker module, 0 = MPEG stream. Read `ok` afterwards.
    MusicPlayer(const char* fileName, int mode);
    // True if playback started.
    bool play();

    bool ok;
};

extern std::int32_t musicMode;
extern FMUSIC_MODULE* musicModule;
extern FSOUND_STREAM* musicStream;

// Playback position in ms; every call asks the sound library afresh.
std::uint32_t musicTime();

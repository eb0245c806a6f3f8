// The tune, and its position: the one clock of the show.
#pragma once

#include <cstdint>

struct FMUSIC_MODULE;
struct FSOUND_STREAM;

// The rate the sound library mixes at, in Hz: the tune's rows start where
// its tempo was balanced for at this rate (a tick is whole samples).
inline constexpr int kMixRate = 44100;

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
// After a failed play(): ms of the wall clock since that moment.
std::uint32_t musicTime();

// The wall clock musicTime follows after a failed play(): ms from any fixed
// origin. The steady clock unless set; null sets it back. Tests step it.
using WallClockMs = std::uint64_t (*)();
void setWallClock(WallClockMs clock);

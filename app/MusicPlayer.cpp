#include "app/MusicPlayer.h"

#include "platform/Sound.h"

#include <chrono>

std::int32_t musicMode = 0;
FMUSIC_MODULE* musicModule = nullptr;
FSOUND_STREAM* musicStream = nullptr;

namespace {

// The sound library's settings, fixed by the show. The output type is the
// library's DirectSound (our back ends take whatever output the platform
// has); the 200 ms mixing buffer sets the device latency that musicTime
// makes up for; driver 0 is the default device; the mix rate is kMixRate;
// 16 software channels are more than the module mixes itself (the library
// needs a number); and the stream mode 0x2000 is the library's flag for
// plain sound outside any 3D processing (our back ends play every stream so
// and ignore it).
constexpr int kOutputDirectSound = FSOUND_OUTPUT_DSOUND;
constexpr int kMixingBufferMs = 200;
constexpr int kDefaultDriver = 0;
constexpr int kSoftwareChannels = 16;
constexpr unsigned int kStreamMode = 0x2000;

std::uint64_t steadyMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

WallClockMs wallClock = steadyMs;

// When the tune was opened but would not start, the show still runs to its
// end, silently, on the wall clock counted from that moment.
bool silentClock = false;
std::uint64_t silentStart = 0;

void startSilentClock() {
    silentClock = true;
    silentStart = wallClock();
}

}  // namespace

// A version other than the one built against fails before the library is
// touched; every later failure closes the library again.
MusicPlayer::MusicPlayer(const char* fileName, int mode) : ok(false) {
    silentClock = false;
    if (FSOUND_GetVersion() != FSOUND_VERSION) return;
    FSOUND_SetOutput(kOutputDirectSound);
    FSOUND_SetBufferSize(kMixingBufferMs);
    FSOUND_SetDriver(kDefaultDriver);
    if (!FSOUND_Init(kMixRate, kSoftwareChannels, 0)) {
        FSOUND_Close();
        return;
    }
    musicMode = mode;
    if (mode == 0) {
        musicStream = FSOUND_Stream_OpenMpeg(fileName, kStreamMode);
        if (musicStream == nullptr) {
            FSOUND_Close();
            return;
        }
    } else {
        musicModule = FMUSIC_LoadSong(fileName);
        if (musicModule == nullptr) {
            FSOUND_Close();
            return;
        }
    }
    ok = true;
}

// On failure the tune is released and its handle cleared, and musicTime
// follows the wall clock from then on; the library stays initialised.
bool MusicPlayer::play() {
    if (musicMode == 0) {
        if (FSOUND_Stream_Play(FSOUND_FREE, musicStream) == -1) {
            ok = false;
            FSOUND_Stream_Stop(musicStream);
            FSOUND_Stream_Close(musicStream);
            musicStream = nullptr;
            startSilentClock();
            return false;
        }
        return true;
    }
    if (!FMUSIC_PlaySong(musicModule)) {
        ok = false;
        FMUSIC_StopSong(musicModule);
        FMUSIC_FreeSong(musicModule);
        musicModule = nullptr;
        startSilentClock();
        return false;
    }
    return true;
}

void setWallClock(WallClockMs clock) { wallClock = clock != nullptr ? clock : steadyMs; }

std::uint32_t musicTime() {
    if (silentClock) return static_cast<std::uint32_t>(wallClock() - silentStart);
    if (musicMode == 0) {
        return musicStream != nullptr ? static_cast<std::uint32_t>(FSOUND_Stream_GetTime(musicStream)) : 0;
    }
    return musicModule != nullptr ? static_cast<std::uint32_t>(FMUSIC_GetTime(musicModule)) : 0;
}

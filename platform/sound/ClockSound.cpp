#include "platform/sound/ClockSound.h"

#include "platform/DataFile.h"
#include "platform/Sound.h"
#include "platform/SongControl.h"
#include "platform/sound/ModuleFile.h"

struct FMUSIC_MODULE {};
struct FSOUND_STREAM {};

// Any value serves: this back end reports the version it was built as.
const float FSOUND_VERSION = 1.0f;

namespace {

std::uint32_t clockMs = 0;
FMUSIC_MODULE theModule;
FSOUND_STREAM theStream;

// A stream opens from any regular file, as the real back end opens it
// before it decodes the first frame.
bool streamOpens(const char* fileName) { return DataFile().open(fileName); }

}  // namespace

void setSoundClock(std::uint32_t ms) { clockMs = ms; }

float FSOUND_GetVersion() { return FSOUND_VERSION; }
signed char FSOUND_SetOutput(int) { return 1; }
signed char FSOUND_SetBufferSize(int) { return 1; }
signed char FSOUND_SetDriver(int) { return 1; }
signed char FSOUND_Init(int, int, unsigned int) { return 1; }
void FSOUND_Close() {}

// A song loads as the real back end loads it; nothing of it is kept.
FMUSIC_MODULE* FMUSIC_LoadSong(const char* fileName) { return moduleFileLoads(fileName) ? &theModule : nullptr; }
signed char FMUSIC_PlaySong(FMUSIC_MODULE* module) { return module != nullptr ? 1 : 0; }
signed char FMUSIC_StopSong(FMUSIC_MODULE* module) { return module != nullptr ? 1 : 0; }
signed char FMUSIC_FreeSong(FMUSIC_MODULE* module) { return module != nullptr ? 1 : 0; }
int FMUSIC_GetTime(FMUSIC_MODULE* module) { return module != nullptr ? static_cast<int>(clockMs) : 0; }

FSOUND_STREAM* FSOUND_Stream_OpenMpeg(const char* fileName, unsigned int) {
    return streamOpens(fileName) ? &theStream : nullptr;
}
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
    if (stream == nullptr) return -1;
    return channel < 0 ? 0 : channel;
}
signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream) { return stream != nullptr ? 1 : 0; }
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) { return stream != nullptr ? 1 : 0; }
int FSOUND_Stream_GetTime(FSOUND_STREAM* stream) { return stream != nullptr ? static_cast<int>(clockMs) : 0; }

// The song is wherever the clock is put; it plays nothing either way.
bool setSongPosition(FMUSIC_MODULE* module, std::uint32_t ms, bool) {
    if (module == nullptr) return false;
    clockMs = ms;
    return true;
}

// The clock is set from outside: speed and loop are the setter's to follow.
bool setSongSpeed(FMUSIC_MODULE* module, int quartersPerFrame) {
    return module != nullptr && quartersPerFrame >= 1 && quartersPerFrame <= 8;
}
bool setSongLoop(FMUSIC_MODULE* module, bool on, std::uint32_t inMs, std::uint32_t outMs) {
    return module != nullptr && (!on || inMs < outMs);
}

std::uint32_t songRenderPosition(FMUSIC_MODULE* module) { return module != nullptr ? clockMs : 0; }

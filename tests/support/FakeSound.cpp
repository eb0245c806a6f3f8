/*
 * Stands in for the sound library by writing each call down and answering from a settings object,
 * without making a sound. Each library function records its call first and only then changes a
 * handle or picks its result, so the log shows a handle as it was on entry. One static module and
 * one static stream serve as the handles; they, the log and the settings are shared state that
 * lasts until reset().
 */
#include "tests/support/FakeSound.h"

// Holds only whether it was released. The storage is static, so a released handle can still be
// passed in and named in the log.
struct FMUSIC_MODULE {
    bool freed = false;
};
struct FSOUND_STREAM {
    bool closed = false;
};

// Settings takes this as its default version, so reset() goes back to it.
const float FSOUND_VERSION = 3.2f;

namespace fakesound {
namespace {

Settings current;
std::vector<std::string> callLog;
FMUSIC_MODULE theModule;
FSOUND_STREAM theStream;

void record(const std::string& call) { callLog.push_back(call); }

// The address is compared before `freed` is read, so a foreign pointer is named without being
// dereferenced.
std::string name(const FMUSIC_MODULE* m) {
    if (m == nullptr) return "null";
    if (m != &theModule) return "unknown";
    return m->freed ? "freed module" : "module";
}

std::string name(const FSOUND_STREAM* s) {
    if (s == nullptr) return "null";
    if (s != &theStream) return "unknown";
    return s->closed ? "closed stream" : "stream";
}

// Building a std::string from a null pointer is undefined, so a null file name is logged as a word
// instead.
std::string text(const char* s) { return s != nullptr ? s : "null"; }

// The time, moved on by the step for the next reading.
int reading() {
    const int now = current.time;
    // Modules and streams share this clock: with time 100 and step 20, a module reading gives 100
    // and a stream reading after it 120.
    current.time += current.step;
    return now;
}

}  // namespace

Settings& settings() { return current; }
const std::vector<std::string>& calls() { return callLog; }

void reset() {
    // Assigned in place, so references handed out by settings() and calls() stay valid across a
    // reset.
    current = Settings{};
    callLog.clear();
    theModule = FMUSIC_MODULE{};
    theStream = FSOUND_STREAM{};
}

FMUSIC_MODULE* module() { return &theModule; }
FSOUND_STREAM* stream() { return &theStream; }

}  // namespace fakesound

using fakesound::record;
using fakesound::settings;

float FSOUND_GetVersion() {
    record("FSOUND_GetVersion()");
    return settings().version;
}

signed char FSOUND_SetOutput(int outputType) {
    record("FSOUND_SetOutput(" + std::to_string(outputType) + ")");
    return 1;
}

signed char FSOUND_SetBufferSize(int lengthMs) {
    record("FSOUND_SetBufferSize(" + std::to_string(lengthMs) + ")");
    return 1;
}

signed char FSOUND_SetDriver(int driver) {
    record("FSOUND_SetDriver(" + std::to_string(driver) + ")");
    return 1;
}

signed char FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags) {
    record("FSOUND_Init(" + std::to_string(mixRate) + "," + std::to_string(maxSoftwareChannels) + "," +
           std::to_string(flags) + ")");
    return settings().initResult;
}

void FSOUND_Close() { record("FSOUND_Close()"); }

FMUSIC_MODULE* FMUSIC_LoadSong(const char* fileName) {
    record("FMUSIC_LoadSong(" + fakesound::text(fileName) + ")");
    return settings().loadSucceeds ? fakesound::module() : nullptr;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* module) {
    record("FMUSIC_PlaySong(" + fakesound::name(module) + ")");
    return settings().playResult;
}

signed char FMUSIC_StopSong(FMUSIC_MODULE* module) {
    record("FMUSIC_StopSong(" + fakesound::name(module) + ")");
    return 1;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* module) {
    record("FMUSIC_FreeSong(" + fakesound::name(module) + ")");
    // Marked after recording: a first release logs "module", a second "freed module". Only reset()
    // clears the mark; a later load does not.
    if (module != nullptr) module->freed = true;
    return 1;
}

int FMUSIC_GetTime(FMUSIC_MODULE* module) {
    record("FMUSIC_GetTime(" + fakesound::name(module) + ")");
    return fakesound::reading();
}

FSOUND_STREAM* FSOUND_Stream_OpenMpeg(const char* fileName, unsigned int mode) {
    record("FSOUND_Stream_OpenMpeg(" + fakesound::text(fileName) + "," + std::to_string(mode) + ")");
    return settings().openSucceeds ? fakesound::stream() : nullptr;
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
    record("FSOUND_Stream_Play(" + std::to_string(channel) + "," + fakesound::name(stream) + ")");
    // The result does not follow `channel`: it is 0 by default, whichever channel was asked for.
    return settings().streamPlayResult;
}

signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
    record("FSOUND_Stream_Stop(" + fakesound::name(stream) + ")");
    return 1;
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    record("FSOUND_Stream_Close(" + fakesound::name(stream) + ")");
    if (stream != nullptr) stream->closed = true;
    return 1;
}

int FSOUND_Stream_GetTime(FSOUND_STREAM* stream) {
    record("FSOUND_Stream_GetTime(" + fakesound::name(stream) + ")");
    return fakesound::reading();
}

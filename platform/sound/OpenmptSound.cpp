// The real sound back end: the library calls of platform/Sound.h over
// libopenmpt (XM modules), libmpg123 (MPEG streams, MpegStream.cpp) and an
// SDL2 audio device (AudioOut.cpp). Output type and driver are accepted and
// ignored: SDL picks the output. Songs play once; after the end the device
// plays silence and the song time keeps rising with it.
#include "platform/Sound.h"
#include "platform/SongControl.h"
#include "platform/sound/AudioOut.h"
#include "platform/sound/ModuleFile.h"
#include "platform/sound/SoundVersion.h"

#include <libopenmpt/libopenmpt.h>

struct FMUSIC_MODULE {
    openmpt_module* song = nullptr;
    sound::Playhead head;
};

const float FSOUND_VERSION =
    sound::versionNumber(OPENMPT_API_VERSION_MAJOR, OPENMPT_API_VERSION_MINOR, OPENMPT_API_VERSION_PATCH);

namespace {

std::size_t renderModule(void* source, std::int16_t* out, std::size_t frames) {
    auto* module = static_cast<FMUSIC_MODULE*>(source);
    return openmpt_module_read_interleaved_stereo(module->song, sound::deviceRate(), frames, out);
}

}  // namespace

// The show accepts exactly the version it was built against. A libopenmpt
// that keeps that version's interface (a distribution's point update, say)
// answers as that version; any other answers as itself and is refused.
float FSOUND_GetVersion() {
    const std::uint32_t v = openmpt_get_library_version();
    const sound::Version running{static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF),
                                 static_cast<int>(v & 0xFFFF)};
    const sound::Version built{OPENMPT_API_VERSION_MAJOR, OPENMPT_API_VERSION_MINOR, OPENMPT_API_VERSION_PATCH};
    if (sound::keepsInterface(built, running)) return FSOUND_VERSION;
    return sound::versionNumber(running.major, running.minor, running.patch);
}

signed char FSOUND_SetOutput(int) { return 1; }

signed char FSOUND_SetBufferSize(int lengthMs) { return sound::setBufferLength(lengthMs) ? 1 : 0; }

signed char FSOUND_SetDriver(int driver) { return driver == 0 ? 1 : 0; }

// Channels and flags steer a software mixer we do not have; the module
// player mixes its own channels.
signed char FSOUND_Init(int mixRate, int, unsigned int) { return sound::openDevice(mixRate) ? 1 : 0; }

void FSOUND_Close() { sound::closeDevice(); }

FMUSIC_MODULE* FMUSIC_LoadSong(const char* fileName) {
    // Anything but a regular file of a module's size is refused unread;
    // libopenmpt's messages are swallowed: the show's stderr stays clean.
    openmpt_module* song = openModuleFile(fileName);
    if (song == nullptr) return nullptr;
    auto* module = new FMUSIC_MODULE;
    module->song = song;
    return module;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* module) {
    if (module == nullptr || !sound::deviceOpen()) return 0;
    sound::stopSource(module);  // off the audio thread before it is rewound
    openmpt_module_set_position_seconds(module->song, 0.0);
    return sound::startSource(module, renderModule, &module->head) ? 1 : 0;
}

signed char FMUSIC_StopSong(FMUSIC_MODULE* module) {
    if (module == nullptr) return 0;
    sound::stopSource(module);
    return 1;
}

signed char FMUSIC_FreeSong(FMUSIC_MODULE* module) {
    if (module == nullptr) return 0;
    sound::stopSource(module);
    openmpt_module_destroy(module->song);
    delete module;
    return 1;
}

int FMUSIC_GetTime(FMUSIC_MODULE* module) {
    if (module == nullptr) return 0;
    return static_cast<int>(sound::heardMs(module->head));
}

namespace {

// Moves libopenmpt to `ms` exactly: its own seek lands on a row at or
// before a time, and the samples from there to `ms` are made and dropped.
void placeSong(openmpt_module* song, std::uint32_t ms) {
    const double target = ms / 1000.0;
    double at = openmpt_module_set_position_seconds(song, target);
    for (double back = 1.0; at > target && back < 64.0; back *= 2.0)
        at = openmpt_module_set_position_seconds(song, target > back ? target - back : 0.0);
    if (at > target) at = openmpt_module_set_position_seconds(song, 0.0);
    const int rate = sound::deviceRate();
    auto toDrop = static_cast<std::int64_t>((target - at) * rate + 0.5);
    std::int16_t scratch[2 * 1024];
    while (toDrop > 0) {
        const std::size_t frames = static_cast<std::size_t>(toDrop < 1024 ? toDrop : 1024);
        if (openmpt_module_read_interleaved_stereo(song, rate, frames, scratch) == 0) break;
        toDrop -= static_cast<std::int64_t>(frames);
    }
}

}  // namespace

bool setSongPosition(FMUSIC_MODULE* module, std::uint32_t ms, bool playing) {
    if (module == nullptr || !sound::deviceOpen()) return false;
    sound::stopSource(module);  // off the audio thread before it is moved
    placeSong(module->song, ms);
    const std::uint64_t startFrames = static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(sound::deviceRate()) / 1000;
    if (playing) return sound::startSource(module, renderModule, &module->head, startFrames);
    module->head = sound::Playhead{};
    module->head.startFrames = startFrames;
    module->head.heardMs = ms;
    return true;
}

std::uint32_t songRenderPosition(FMUSIC_MODULE* module) {
    if (module == nullptr) return 0;
    return static_cast<std::uint32_t>(openmpt_module_get_position_seconds(module->song) * 1000.0 + 0.5);
}

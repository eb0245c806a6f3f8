// The real sound back end: the library calls of platform/Sound.h over
// libopenmpt (XM modules), libmpg123 (MPEG streams, MpegStream.cpp) and an
// SDL2 audio device (AudioOut.cpp). Output type and driver are accepted and
// ignored: SDL picks the output. Songs play once; after the end the device
// plays silence and the song time keeps rising with it.
#include "platform/Sound.h"
#include "platform/sound/AudioOut.h"
#include "platform/sound/ModuleFile.h"
#include "platform/sound/OpenmptModule.h"
#include "platform/sound/SoundVersion.h"

#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_ext.h>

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
    // Opened with the library's extensions, which a viewer's speed needs.
    openmpt_module_ext* ext = openModuleFileExt(fileName);
    if (ext == nullptr) return nullptr;
    auto* module = new FMUSIC_MODULE;
    module->ext = ext;
    module->song = openmpt_module_ext_get_module(ext);
    return module;
}

signed char FMUSIC_PlaySong(FMUSIC_MODULE* module) {
    if (module == nullptr || !sound::deviceOpen()) return 0;
    sound::stopSource(module);  // off the audio thread before it is rewound
    module->controlledTime = nullptr;  // played as the show plays it, until a viewer takes it again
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
    openmpt_module_ext_destroy(module->ext);
    delete module;
    return 1;
}

int FMUSIC_GetTime(FMUSIC_MODULE* module) {
    if (module == nullptr) return 0;
    if (module->controlledTime != nullptr) return static_cast<int>(module->controlledTime(module));
    return static_cast<int>(sound::heardMs(module->head));
}

// The viewer's hold on the real back end's song (SongControl.h): put
// anywhere to the sample, played slower or faster through libopenmpt's
// tempo factor (the pitch stays), and looped between two points to the
// sample. Once a viewer has placed the song, its time comes from the song's
// own clock (SongClock.h) rather than from the frames heard alone.
// Everything here runs on the main thread except renderControlled, which
// runs on the audio thread with the device locked.
#include "platform/SongControl.h"
#include "platform/sound/AudioOut.h"
#include "platform/sound/OpenmptModule.h"

#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_ext.h>

namespace {

void setTempoFactor(FMUSIC_MODULE* module, double factor) {
    openmpt_module_ext_interface_interactive interactive{};
    if (openmpt_module_ext_get_interface(module->ext, LIBOPENMPT_EXT_C_INTERFACE_INTERACTIVE, &interactive,
                                         sizeof interactive) == 0 ||
        interactive.set_tempo_factor == nullptr)
        return;
    interactive.set_tempo_factor(module->ext, factor);
}

// Moves libopenmpt to `ms` exactly: its own seek lands on a row at or
// before a time, and the samples from there to `ms` are made and dropped,
// at the song's own tempo, which the drop counts in.
void placeSong(FMUSIC_MODULE* module, std::uint32_t ms) {
    openmpt_module* song = module->song;
    setTempoFactor(module, 1.0);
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
    setTempoFactor(module, module->quartersPerFrame / 4.0);
}

// The audio thread: the song up to the loop's out point, then on from its
// in point, as often as the block asks.
std::size_t renderControlled(void* source, std::int16_t* out, std::size_t frames) {
    auto* module = static_cast<FMUSIC_MODULE*>(source);
    const int rate = sound::deviceRate();
    std::size_t done = 0;
    while (done < frames) {
        // Wrapped as soon as the out point is reached, so that the frame
        // there already reads as the in point.
        if (module->clock.framesBeforeWrap(module->renderedFrames, 1) == 0) {
            placeSong(module, module->loopIn);
            module->clock.wrapAt(module->renderedFrames);
        }
        const std::uint64_t run = module->clock.framesBeforeWrap(module->renderedFrames, frames - done);
        const std::size_t got = openmpt_module_read_interleaved_stereo(module->song, rate, static_cast<std::size_t>(run),
                                                                       out + 2 * done);
        module->renderedFrames += got;
        done += got;
        if (got < run) break;  // the end of the song: the device plays silence
    }
    if (module->clock.framesBeforeWrap(module->renderedFrames, 1) == 0) {
        placeSong(module, module->loopIn);
        module->clock.wrapAt(module->renderedFrames);
    }
    return done;
}

std::uint32_t controlledTime(FMUSIC_MODULE* module) {
    if (!module->playing) return module->heldMs;
    const std::uint64_t heard = sound::heardOutputFrames(module->head);
    if (heard > module->heardFrames) module->heardFrames = heard;
    sound::lockDevice();
    const std::uint64_t song = module->clock.songAt(module->heardFrames);
    sound::unlockDevice();
    return sound::SongClock::msAt(song, sound::deviceRate());
}

// Where the song stands now, to go on from there after a change.
std::uint32_t standing(FMUSIC_MODULE* module) {
    return module->controlledTime != nullptr ? controlledTime(module) : static_cast<std::uint32_t>(sound::heardMs(module->head));
}

}  // namespace

bool setSongPosition(FMUSIC_MODULE* module, std::uint32_t ms, bool playing) {
    if (module == nullptr || !sound::deviceOpen()) return false;
    sound::stopSource(module);  // off the audio thread before it is moved
    module->controlledTime = controlledTime;
    placeSong(module, ms);
    module->playing = playing;
    module->heldMs = ms;
    module->head = sound::Playhead{};
    module->head.heardMs = ms;
    if (!playing) return true;
    const int rate = sound::deviceRate();
    module->clock.start(sound::SongClock::quartersAt(ms, rate), module->quartersPerFrame, module->loop,
                        sound::SongClock::quartersAt(module->loopIn, rate),
                        sound::SongClock::quartersAt(module->loopOut, rate));
    module->renderedFrames = 0;
    module->heardFrames = 0;
    return sound::startSource(module, renderControlled, &module->head, 0);
}

bool setSongSpeed(FMUSIC_MODULE* module, int quartersPerFrame) {
    if (module == nullptr || quartersPerFrame < 1 || quartersPerFrame > 8) return false;
    const std::uint32_t now = standing(module);
    module->quartersPerFrame = quartersPerFrame;
    return setSongPosition(module, now, module->playing || module->controlledTime == nullptr);
}

bool setSongLoop(FMUSIC_MODULE* module, bool on, std::uint32_t inMs, std::uint32_t outMs) {
    if (module == nullptr || (on && inMs >= outMs)) return false;
    const std::uint32_t now = standing(module);
    module->loop = on;
    module->loopIn = inMs;
    module->loopOut = outMs;
    return setSongPosition(module, now, module->playing || module->controlledTime == nullptr);
}

std::uint32_t songRenderPosition(FMUSIC_MODULE* module) {
    if (module == nullptr) return 0;
    return static_cast<std::uint32_t>(openmpt_module_get_position_seconds(module->song) * 1000.0 + 0.5);
}

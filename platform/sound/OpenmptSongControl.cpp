// The viewer's hold on the real back end's song (SongControl.h): put
// anywhere to the sample, played slower or faster through libopenmpt's
// tempo factor (the pitch stays), and looped between two points to the
// sample. Once a viewer has placed the song, its time comes from the song's
// own clock (SongClock.h) rather than from the frames heard alone, and at
// every speed but the song's own that clock follows the rows the sound
// plays, so that the picture stays on them however long it plays.
// Everything here runs on the main thread except renderControlledSong,
// which runs on the audio thread with the device locked.
#include "platform/SongControl.h"
#include "platform/sound/AudioOut.h"
#include "platform/sound/ModuleRows.h"
#include "platform/sound/OpenmptModule.h"

#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_ext.h>

#include <algorithm>
#include <cmath>

namespace {

using sound::SongClock;

// How far, in output frames, the sound may begin a row from where the
// speed's pace puts it: a tick is off by less than a frame, a row has at
// most 31 ticks, 16 times over with a pattern delay.
constexpr std::uint64_t kRowSlack = 512;

void setTempoFactor(FMUSIC_MODULE* module, double factor) {
    openmpt_module_ext_interface_interactive interactive{};
    if (openmpt_module_ext_get_interface(module->ext, LIBOPENMPT_EXT_C_INTERFACE_INTERACTIVE, &interactive,
                                         sizeof interactive) == 0 ||
        interactive.set_tempo_factor == nullptr)
        return;
    interactive.set_tempo_factor(module->ext, factor);
}

// The rows' starts, read once, on the song itself at its own tempo.
void readRows(FMUSIC_MODULE* module) {
    if (module->rowsRead) return;
    module->rowsRead = true;
    setTempoFactor(module, 1.0);
    const int rate = sound::deviceRate();
    for (const ModuleRow& r : moduleRows(module->song, rate))
        module->rows.push_back({r.order, r.row, static_cast<std::uint64_t>(std::llround(r.seconds * rate)) * 4});
}

// The row the song plays once placed at `quarters`: the last that starts
// there or before, or the one before it, which libopenmpt still reports
// when placed on a row's first frame, not yet made.
void findRowPlaying(FMUSIC_MODULE* module, std::uint64_t quarters) {
    module->rowPlaying = FMUSIC_MODULE::kNoRowKnown;
    module->rowJustPlaced = true;
    const auto& rows = module->rows;
    const auto after =
        std::upper_bound(rows.begin(), rows.end(), quarters,
                         [](std::uint64_t q, const FMUSIC_MODULE::RowStart& r) { return q < r.quarters; });
    const int order = openmpt_module_get_current_order(module->song);
    const int row = openmpt_module_get_current_row(module->song);
    for (auto at = after; at != rows.begin() && after - at < 2;) {
        --at;
        if (at->order == order && at->row == row) {
            module->rowPlaying = static_cast<std::size_t>(at - rows.begin());
            return;
        }
    }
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
    findRowPlaying(module, SongClock::quartersAt(ms, rate));
}

// The start of the row after the one the sound plays, where the clock
// waits for it; none at the song's own tempo, whose every frame is the
// song's.
std::uint64_t nextRowStart(const FMUSIC_MODULE* module) {
    if (module->quartersPerFrame == 4 || module->rowPlaying == FMUSIC_MODULE::kNoRowKnown ||
        module->rowPlaying + 1 >= module->rows.size())
        return SongClock::kNoRow;
    return module->rows[module->rowPlaying + 1].quarters;
}

// Output frames the audio thread renders in one read before it looks for
// the next row frame by frame, at most `wanted` and at least one.
std::uint64_t framesBeforeNextRow(const FMUSIC_MODULE* module, std::uint64_t wanted) {
    const std::uint64_t next = nextRowStart(module);
    if (next == SongClock::kNoRow) return wanted;
    // Placed inside a row, the rest of its tick plays at the song's own
    // tempo: where that row ends is not foretold.
    if (module->rowJustPlaced) return 1;
    const std::uint64_t at = module->clock.songAt(module->renderedFrames);
    const std::uint64_t ahead = at < next ? (next - at) / static_cast<std::uint64_t>(module->quartersPerFrame) : 0;
    return ahead > kRowSlack ? std::min(wanted, ahead - kRowSlack) : 1;
}

// After a read: a row the sound began is where the clock goes on from.
// libopenmpt starts a row when it makes the row's first frame, so that
// frame is the last one read.
void noteRow(FMUSIC_MODULE* module) {
    if (nextRowStart(module) == SongClock::kNoRow || module->renderedFrames == 0) return;
    const FMUSIC_MODULE::RowStart& playing = module->rows[module->rowPlaying];
    const int order = openmpt_module_get_current_order(module->song);
    const int row = openmpt_module_get_current_row(module->song);
    if (order == playing.order && row == playing.row) return;
    const std::uint64_t first = module->renderedFrames - 1;
    module->rowJustPlaced = false;
    const FMUSIC_MODULE::RowStart& next = module->rows[module->rowPlaying + 1];
    if (order == next.order && row == next.row) {
        ++module->rowPlaying;
        module->clock.rowAt(first, next.quarters, nextRowStart(module));
    } else {
        // Not the next row in play order (the tune jumped back to a row it
        // played before): the clock runs on at the pace from here.
        module->rowPlaying = FMUSIC_MODULE::kNoRowKnown;
        module->clock.rowAt(first, 0, SongClock::kNoRow);
    }
}

}  // namespace

// The audio thread: the song up to the loop's out point, then on from its
// in point, as often as the block asks, telling the clock each row the
// sound begins.
std::size_t renderControlledSong(void* source, std::int16_t* out, std::size_t frames) {
    auto* module = static_cast<FMUSIC_MODULE*>(source);
    const int rate = sound::deviceRate();
    const auto wrapIfDue = [module] {
        // Wrapped as soon as the out point is reached, so that the frame
        // there already reads as the in point.
        if (module->clock.framesBeforeWrap(module->renderedFrames, 1) != 0) return;
        placeSong(module, module->loopIn);
        module->clock.wrapAt(module->renderedFrames, nextRowStart(module));
    };
    std::size_t done = 0;
    while (done < frames) {
        wrapIfDue();
        const std::uint64_t run =
            framesBeforeNextRow(module, module->clock.framesBeforeWrap(module->renderedFrames, frames - done));
        const std::size_t got =
            openmpt_module_read_interleaved_stereo(module->song, rate, static_cast<std::size_t>(run), out + 2 * done);
        module->renderedFrames += got;
        done += got;
        if (got > 0) noteRow(module);
        if (got < run) {
            // The end of the song: the device plays silence, and the time
            // runs on with it.
            if (nextRowStart(module) != SongClock::kNoRow) {
                module->rowPlaying = FMUSIC_MODULE::kNoRowKnown;
                module->clock.rowAt(module->renderedFrames, 0, SongClock::kNoRow);
            }
            break;
        }
    }
    wrapIfDue();
    return done;
}

namespace {

std::uint32_t controlledTime(FMUSIC_MODULE* module) {
    if (!module->playing) return module->heldMs;
    const std::uint64_t heard = sound::heardOutputFrames(module->head);
    if (heard > module->heardFrames) module->heardFrames = heard;
    sound::lockDevice();
    const std::uint64_t song = module->clock.songAt(module->heardFrames);
    sound::unlockDevice();
    return SongClock::msAt(song, sound::deviceRate());
}

// Where the song stands now, to go on from there after a change.
std::uint32_t standing(FMUSIC_MODULE* module) {
    return module->controlledTime != nullptr ? controlledTime(module)
                                             : static_cast<std::uint32_t>(sound::heardMs(module->head));
}

}  // namespace

bool setSongPosition(FMUSIC_MODULE* module, std::uint32_t ms, bool playing) {
    if (module == nullptr || !sound::deviceOpen()) return false;
    sound::stopSource(module);  // off the audio thread before it is moved
    module->controlledTime = controlledTime;
    readRows(module);
    placeSong(module, ms);
    module->playing = playing;
    module->heldMs = ms;
    module->head = sound::Playhead{};
    module->head.heardMs = ms;
    if (!playing) return true;
    const int rate = sound::deviceRate();
    module->clock.start(SongClock::quartersAt(ms, rate), module->quartersPerFrame, module->loop,
                        SongClock::quartersAt(module->loopIn, rate), SongClock::quartersAt(module->loopOut, rate),
                        nextRowStart(module));
    module->renderedFrames = 0;
    module->heardFrames = 0;
    return sound::startSource(module, renderControlledSong, &module->head, 0);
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

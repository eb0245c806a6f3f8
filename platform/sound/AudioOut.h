// The audio device of the real sound back end, shared by its module and
// stream halves: 16-bit stereo at the mixing rate of FSOUND_Init. One source
// plays at a time; an audio thread renders it block by block and counts the
// frames it hands to the device, so that the main thread can tell what the
// listener has heard. Everything here is called from the main thread.
// AudioOut.cpp is SDL2's device (Linux), AudioOutWaveOut.cpp the system's
// waveOut (Windows).
#pragma once

#include <cstddef>
#include <cstdint>

namespace sound {

// Runs on the audio thread with the device locked: writes up to `frames`
// interleaved stereo frames to `out` and returns how many it wrote (fewer
// at the end of the source; the rest is filled with silence).
using RenderFn = std::size_t (*)(void* source, std::int16_t* out, std::size_t frames);

// What one source has handed to the device since it started playing.
struct Playhead {
    std::uint64_t startFrames = 0;   // where the source started, in frames of its own time
    std::uint64_t handedFrames = 0;  // silence after the end of the source counts too
    std::uint64_t handedAt = 0;      // SDL: its performance counter at the last hand-over
    std::uint32_t heardMs = 0;       // the last position reported; never goes back
};

// A fresh playhead for a source whose time counts from `startFrames`.
inline Playhead playheadFrom(std::uint64_t startFrames, int rate) {
    Playhead head;
    head.startFrames = startFrames;
    head.heardMs = static_cast<std::uint32_t>(startFrames * 1000 / static_cast<std::uint64_t>(rate));
    return head;
}

// Moves `head` on to `heard` frames of its source heard, never back, and
// returns its position in milliseconds.
inline std::uint32_t noteHeard(Playhead& head, std::uint64_t heard, int rate) {
    const std::uint64_t ms = (head.startFrames + heard) * 1000 / static_cast<std::uint64_t>(rate);
    if (ms > head.heardMs) head.heardMs = static_cast<std::uint32_t>(ms);
    return head.heardMs;
}

// Frames heard `elapsed` frames of wall time after a hand-over that brought
// the count to `handed`, when the device buffer holds `queued` frames: the
// block just handed starts sounding then and is heard in real time, so the
// result rises smoothly between hand-overs, but never past what was handed.
constexpr std::uint64_t heardFrames(std::uint64_t handed, std::uint64_t queued, std::uint64_t elapsed) {
    const std::uint64_t start = handed > queued ? handed - queued : 0;
    return start + elapsed < handed ? start + elapsed : handed;
}

// The device buffer for a mixing buffer of `bufferMs`: a power of two of
// frames, about a quarter of the mixing buffer, within 256..8192.
constexpr int deviceBufferFrames(int mixRate, int bufferMs) {
    const long long quarter = static_cast<long long>(mixRate) * bufferMs / 4000;
    int frames = 256;
    while (frames < 8192 && frames * 2 <= quarter) frames *= 2;
    return frames;
}

bool setBufferLength(int bufferMs);  // false once the device is open
bool openDevice(int mixRate);        // false when SDL has no audio output for us
void closeDevice();
bool deviceOpen();
int deviceRate();
// Frames in one block the device takes at a time (0 while closed).
std::uint64_t deviceBlockFrames();

// Plays `source` on the device, replacing whatever played. Its time counts
// from `startFrames` (0: its start).
bool startSource(void* source, RenderFn render, Playhead* head, std::uint64_t startFrames = 0);
// Silences `source` and pauses the device, if `source` is the one playing.
void stopSource(const void* source);

// Milliseconds of `head` heard so far; 0 before the first block.
std::uint32_t heardMs(Playhead& head);

// For a song a viewer controls (SDL device only): the output frames of
// `head` heard so far, counted from its start, and the device's lock, held
// while the main thread touches what the audio thread reads.
std::uint64_t heardOutputFrames(Playhead& head);
void lockDevice();
void unlockDevice();

// Frames the last source started wrote itself, without the silence after
// its end.
std::uint64_t renderedFrames();

}  // namespace sound

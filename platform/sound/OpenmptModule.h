// The real sound back end's song, shared by its show half (OpenmptSound.cpp)
// and the viewer's control of it (OpenmptSongControl.cpp). Private to
// platform/sound.
#pragma once

#include "platform/sound/AudioOut.h"
#include "platform/sound/SongClock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct openmpt_module;
struct openmpt_module_ext;

struct FMUSIC_MODULE {
    openmpt_module_ext* ext = nullptr;  // owns `song`
    openmpt_module* song = nullptr;
    sound::Playhead head;

    // Set once a viewer has taken the song in hand (setSongPosition): the
    // song's time then comes from here, through its speed and loop.
    std::uint32_t (*controlledTime)(FMUSIC_MODULE* module) = nullptr;
    bool playing = false;
    std::uint32_t heldMs = 0;  // the time while held
    int quartersPerFrame = 4;  // the speed: 4 is the song's own tempo
    bool loop = false;
    std::uint32_t loopIn = 0, loopOut = 0;  // ms
    sound::SongClock clock;                 // shared with the audio thread, under the device lock
    std::uint64_t renderedFrames = 0;       // the audio thread's, since the source started
    std::uint64_t heardFrames = 0;          // the main thread's: the most heard so far

    // The rows in play order and where each starts at the song's own tempo
    // (song quarters at the device rate), read when a viewer first takes
    // the song in hand; and the row the sound plays, which the audio thread
    // follows at every speed but the song's own (SongClock.h).
    struct RowStart {
        int order;
        int row;
        std::uint64_t quarters;
    };
    std::vector<RowStart> rows;
    bool rowsRead = false;
    static constexpr std::size_t kNoRowKnown = ~std::size_t{0};
    std::size_t rowPlaying = kNoRowKnown;
    bool rowJustPlaced = false;  // placed inside the row playing: its end is looked for frame by frame
};

// The audio thread's render of a song a viewer controls
// (OpenmptSongControl.cpp). Tests call it themselves with the source stopped.
std::size_t renderControlledSong(void* source, std::int16_t* out, std::size_t frames);

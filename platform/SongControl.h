// Beyond the show's own sound-library calls (Sound.h): what a viewer needs
// to put the song anywhere. The show never calls these. Each sound back end
// defines them; the song is the module that FMUSIC_LoadSong gave.
#pragma once

#include <cstdint>

struct FMUSIC_MODULE;

// Puts the song at `ms` of music, to the sample, and plays it on from there
// (playing) or holds it there, silent. The song's time reads `ms` at once
// and, while it plays, counts on from there. False when the song cannot be
// placed (no module, no output).
bool setSongPosition(FMUSIC_MODULE* module, std::uint32_t ms, bool playing);

// Plays the song at `quartersPerFrame` quarters of its tempo (1, 2, 4 or 8:
// 0.25x to 2x), its pitch unchanged; its time runs at that rate. Takes
// effect at once, from where the song stands. False for another value.
bool setSongSpeed(FMUSIC_MODULE* module, int quartersPerFrame);

// While `on`, the song, on reaching `outMs`, goes on from `inMs` to the
// sample (inMs < outMs), and its time with it; placed at or past `outMs`,
// it goes on from `inMs` at once. Takes effect at once.
bool setSongLoop(FMUSIC_MODULE* module, bool on, std::uint32_t inMs, std::uint32_t outMs);

// Where the song's player stands: the music time of the next sample it will
// make, which runs ahead of what is heard by what the output holds.
std::uint32_t songRenderPosition(FMUSIC_MODULE* module);

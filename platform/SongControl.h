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

// Where the song's player stands: the music time of the next sample it will
// make, which runs ahead of what is heard by what the output holds.
std::uint32_t songRenderPosition(FMUSIC_MODULE* module);

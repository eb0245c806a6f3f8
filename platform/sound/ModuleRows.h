// Every row of a module in the order it plays, with the moment it starts
// at one output rate, as libopenmpt itself times them: the viewer's readout
// of order and row, and the clock that keeps its picture on the rows the
// sound plays at another speed (SongClock.h), read the same table.
#pragma once

#include <vector>

struct openmpt_module;

struct ModuleRow {
    int order;
    int pattern;
    int row;
    double seconds;  // the row's start at the rate it was read at
};

// The rows of `song` at `rate` Hz, their starts rising; a row the tune
// never reaches (after a pattern break, before the row a jump goes to) or
// plays again is left out. Moves the song: it stands anywhere afterwards.
std::vector<ModuleRow> moduleRows(openmpt_module* song, int rate);

// The tune's layout as the sound plays it: every row in play order with
// the moment it starts (SongRows.h), read from the tune's own file through
// libopenmpt at the rate the sound plays, apart from the song that plays,
// so that it answers for any time, played, held or scrubbed. (At another
// rate the rows start elsewhere: a tick is a whole number of samples.)
#pragma once

#include "tools/view/SongRows.h"

#include <cstdint>

class SongLayout {
public:
    // Reads the tune at `path` (a regular file, as every program reads it)
    // at `rate` Hz. False when it is no tune; the layout then keeps what it had.
    [[nodiscard]] bool load(const char* path, int rate);
    bool loaded() const { return !rows_.empty(); }

    // The row heard at `ms`.
    SongPlace at(std::uint32_t ms) const { return rows_.at(ms); }
    const SongRows& rows() const { return rows_; }

private:
    SongRows rows_;
};

// Where the tune stands at a music time, as a tracker shows it: the order
// (the place in the order list), the pattern it plays and the row. Read
// from the tune's own file through libopenmpt, apart from the song that
// plays, so that it answers for any time, played, held or scrubbed.
#pragma once

#include <cstdint>

struct openmpt_module;

struct SongPlace {
    int order = -1;  // -1: no tune
    int pattern = -1;
    int row = -1;
};

class SongLayout {
public:
    SongLayout() = default;
    SongLayout(const SongLayout&) = delete;
    SongLayout& operator=(const SongLayout&) = delete;
    ~SongLayout();

    // Reads the tune at `path` (a regular file, as every program reads it).
    // False when it is no tune; the layout then keeps what it had.
    [[nodiscard]] bool load(const char* path);
    bool loaded() const { return song_ != nullptr; }

    // The row playing at `ms`: the one that started at or before it.
    SongPlace at(std::uint32_t ms);

private:
    openmpt_module* song_ = nullptr;
    bool cached_ = false;
    std::uint32_t cachedMs_ = 0;     // the answer holds from here
    std::uint32_t cachedUntil_ = 0;  // to before here (the next row)
    SongPlace cachedPlace_;
};

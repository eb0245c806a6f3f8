// The tune's rows in the order they play, each with the moment it starts,
// and the arithmetic of moving over them by row and by pattern. Pure: the
// rows come from the tune (SongLayout.h) or from a test's table.
//
// Music time is counted in whole ms, and the clock reads t for the whole of
// the millisecond from t to t + 1. So the row heard at t is the last one
// that starts before t + 1 (a row that starts 0.5 ms into t is heard during
// t), and the row keys land on the first whole ms at or after a row's
// start, where the readout then shows that row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Where the tune stands, as a tracker shows it: the order (the place in the
// order list), the pattern it plays and the row.
struct SongPlace {
    int order = -1;  // -1: no tune
    int pattern = -1;
    int row = -1;
};

struct SongRow {
    int order;
    int pattern;
    int row;
    double startMs;  // exact, at the rate the sound plays
};

class SongRows {
public:
    SongRows() = default;
    // Rows in play order, their starts rising.
    explicit SongRows(std::vector<SongRow> rows) : rows_(std::move(rows)) {}

    bool empty() const { return rows_.empty(); }
    std::size_t size() const { return rows_.size(); }
    const SongRow& operator[](std::size_t i) const { return rows_[i]; }

    // The row heard during ms `ms`; -1 when there are no rows. Before the
    // first row, the first.
    int indexAt(std::uint32_t ms) const;
    SongPlace at(std::uint32_t ms) const;
    // The first whole ms at or after row `i`'s start.
    std::uint32_t landing(std::size_t i) const;
    // The row `row` of order `order`, or -1 when the tune never plays it.
    int find(int order, int row) const;

    // Where the row keys take the picture from `t`: the landing of the row
    // after the one heard at t (`forward`) or of the one before it. The
    // pattern keys: the landing of the first row of the order after or
    // before the one heard. `t` itself when there is no such row at or
    // before `lastMs`.
    std::uint32_t stepRow(std::uint32_t t, bool forward, std::uint32_t lastMs) const;
    std::uint32_t stepPattern(std::uint32_t t, bool forward, std::uint32_t lastMs) const;

private:
    std::uint32_t landingOrStay(int index, std::uint32_t t, std::uint32_t lastMs) const;

    std::vector<SongRow> rows_;
};

/*
 * Turns a time into a row by binary search, which relies on rising starts, and a row back into a
 * time by rounding its start up; the steps chain the two. An index of -1 or size() means there is
 * no such row, and landingOrStay() answers both with the time it was given.
 */
#include "tools/view/SongRows.h"

#include <algorithm>
#include <cmath>

int SongRows::indexAt(std::uint32_t ms) const {
    if (rows_.empty()) return -1;
    // The first row that starts at or after ms + 1, then the one before it.
    const double end = static_cast<double>(ms) + 1.0;
    // With starts 0, 120.5 and 241, ms 120 gives end 121: the search stops at 241, so the answer
    // is index 1.
    const auto after =
        std::lower_bound(rows_.begin(), rows_.end(), end, [](const SongRow& r, double t) { return r.startMs < t; });
    return after == rows_.begin() ? 0 : static_cast<int>(after - rows_.begin()) - 1;
}

SongPlace SongRows::at(std::uint32_t ms) const {
    const int index = indexAt(ms);
    if (index < 0) return {};
    const SongRow& r = rows_[static_cast<std::size_t>(index)];
    return {r.order, r.pattern, r.row};
}

std::uint32_t SongRows::landing(std::size_t i) const {
    // Converting a negative double to unsigned is undefined, hence the floor of 0; a start of
    // 120.5 lands on 121.
    const double start = std::max(0.0, rows_[i].startMs);
    return static_cast<std::uint32_t>(std::ceil(start));
}

// For an order played more than once, this gives the row's first play.
int SongRows::find(int order, int row) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].order == order && rows_[i].row == row) return static_cast<int>(i);
    return -1;
}

std::uint32_t SongRows::landingOrStay(int index, std::uint32_t t, std::uint32_t lastMs) const {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return t;
    const std::uint32_t land = landing(static_cast<std::size_t>(index));
    return land <= lastMs ? land : t;
}

std::uint32_t SongRows::stepRow(std::uint32_t t, bool forward, std::uint32_t lastMs) const {
    const int index = indexAt(t);
    if (index < 0) return t;
    return landingOrStay(forward ? index + 1 : index - 1, t, lastMs);
}

std::uint32_t SongRows::stepPattern(std::uint32_t t, bool forward, std::uint32_t lastMs) const {
    int index = indexAt(t);
    if (index < 0) return t;
    const int order = rows_[static_cast<std::size_t>(index)].order;
    if (forward) {
        while (index < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(index)].order == order) ++index;
        return landingOrStay(index, t, lastMs);
    }
    // Back over this order, then to the first row of the one before it.
    while (index >= 0 && rows_[static_cast<std::size_t>(index)].order == order) --index;
    // In the first order played there is nothing to go back to, so t stays, even in mid-pattern.
    if (index < 0) return t;
    const int before = rows_[static_cast<std::size_t>(index)].order;
    while (index > 0 && rows_[static_cast<std::size_t>(index - 1)].order == before) --index;
    return landingOrStay(index, t, lastMs);
}

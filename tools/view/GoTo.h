// What the viewer's typed go-to takes: a music time as "mm:ss.mmm" (one to
// three digits after the point, "1:03.5" is 63500), a number of ms
// ("63000"), or a place in the tune as "order:row" ("10:0"; without a
// point, "a:b" is always order and row). Pure.
#pragma once

#include "tools/view/SongRows.h"

#include <cstdint>
#include <string>

namespace viewer {

// The ms `text` names, within 0 .. `lastMs`: an order:row lands where that
// row starts (SongRows::landing). False with a few words in `problem`.
[[nodiscard]] bool parseGoTo(const std::string& text, const SongRows& rows, std::uint32_t lastMs, std::uint32_t& ms,
                             std::string& problem);

}  // namespace viewer

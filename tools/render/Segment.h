// A piece of an export (--segment): the pictures of one stretch as an MP4
// of its own, without sound, whose comment tag says which stretch it holds,
// so that pieces made anywhere (one machine or many) can be put together
// with the sound of their whole stretch (Join.h).
#pragma once

#include "tools/render/ExportPlan.h"

#include <string>

// "vrok-render piece: from 60000 to 70000 at 60 fps".
std::string segmentComment(const ExportPlan& plan);
// The stretch and rate of a piece from its comment; false when the text is
// not such a comment, or names a stretch no export has.
[[nodiscard]] bool readSegmentComment(const std::string& comment, ExportPlan& plan);

// What the show would say of each member of an archive: whether its loader
// would take the member, and if not, why, in a few words. The loader itself
// is asked (one walk, as the show's start-up walks), and the header, the
// stored bytes and the member table (ShowMembers.h) say why it refused.
#pragma once

#include "assets/RarFormat.h"

#include <string>
#include <vector>

class InputFile;

namespace inspector {

// One note per member of `listing` (read from `file`, the archive at
// `archivePath`), in its order; empty for a member the show takes as it
// is. Several reasons are joined with "; ".
std::vector<std::string> showVerdicts(const std::string& archivePath, const InputFile& file,
                                      const rarfmt::Listing& listing);

}  // namespace inspector

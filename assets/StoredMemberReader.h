// Members of a RAR archive read without an unpacking library: stored
// members only, their bytes copied and checked against the header's CRC-32.
// The Windows and browser builds read the show's archive this way; its own
// archive holds only stored members. A compressed member counts as damaged.
#pragma once

#include "assets/Archive.h"
#include "assets/MemberRequests.h"
#include "assets/RarFormat.h"

#include <string>

// Takes the first member whose stored name matches `name` before any
// damaged block, by the same rules as loadFromArchive. `label` names the
// archive in a failure that is the archive's own; `storedName`, when given,
// receives the name of the member taken, with '/' between folder and file.
[[nodiscard]] ArchiveBlock extractStoredMember(const rarfmt::BlockSource& source, std::uint64_t length,
                                               const char* name, const char* label, std::string* storedName);

// Every name of `requests`, by the same rules, in one walk of the archive.
void extractStoredMembers(const rarfmt::BlockSource& source, std::uint64_t length, const char* label,
                          MemberRequests& requests);

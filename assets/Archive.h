// Members of the asset archive, read by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The show's archive, in the working directory.
inline constexpr const char* kArchiveName = "ridazu.rar";

// A block extracted from the archive; owned by the caller.
struct ArchiveBlock {
    std::unique_ptr<std::uint8_t[]> data;  // null on failure
    std::uint32_t size = 0;                // 0 on failure
    // On failure, what stood in the way when it was not simply the member
    // asked for: the stored name of a damaged member before it, or the
    // archive's path when the archive itself cannot be read. Empty when the
    // member asked for is missing or is itself damaged.
    std::string damaged;
};

// True when two member names are equal ignoring letter case, with '/', '\'
// and '_' read as the same character.
bool memberNamesMatch(const char* a, const char* b);

// Opens `archivePath` anew, takes the first member whose stored name matches
// `name` before any damaged block, unpacks exactly its size and checks its
// CRC-32. On any failure: no block and size 0, silently. The archive is
// opened without blocking and read only when it is a regular file: a
// folder, a FIFO or a device counts as an archive that cannot be read.
[[nodiscard]] ArchiveBlock loadFromArchive(const char* name, const char* archivePath = kArchiveName);

// The same, also giving the stored name of the member it took, with '/'
// between folder and file (tools).
[[nodiscard]] ArchiveBlock extractFromArchive(const char* name, const char* archivePath, std::string* storedName);

// What a walk gives one name: its index among the names asked, the block,
// and the stored name of the member taken (empty when none).
using ArchiveMemberTaker = std::function<void(std::size_t index, ArchiveBlock block, const std::string& storedName)>;

// Each of `names` as extractFromArchive takes it, in one opening and one
// walk of the archive, however many names are asked. `take` is called once
// for every name: as its member is met, in archive order, then for the
// names not found. Only one member's block is held at a time.
void extractEachFromArchive(const std::vector<std::string>& names, const char* archivePath,
                            const ArchiveMemberTaker& take);

// The same, reading the archive from memory (tools, tests and fuzzing).
[[nodiscard]] ArchiveBlock loadFromArchiveMemory(const char* name, const std::uint8_t* archive, std::size_t length);

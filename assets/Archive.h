// Members of the asset archive, read by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
// CRC-32. On any failure: no block and size 0, silently.
[[nodiscard]] ArchiveBlock loadFromArchive(const char* name, const char* archivePath = kArchiveName);

// The same, also giving the stored name of the member it took, with '/'
// between folder and file (tools).
[[nodiscard]] ArchiveBlock extractFromArchive(const char* name, const char* archivePath, std::string* storedName);

// The same, reading the archive from memory (tools, tests and fuzzing).
[[nodiscard]] ArchiveBlock loadFromArchiveMemory(const char* name, const std::uint8_t* archive, std::size_t length);

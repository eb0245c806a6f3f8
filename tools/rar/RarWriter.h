// A writer of RAR archives in the block format RAR 2.0 writes: marker block,
// archive header, then one file header per member, each member stored
// (method 0x30, unpack version 20) with its CRC-32 and correct header CRCs.
// Deterministic: no time stamps beyond a fixed date.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rar {

struct Member {
    std::string name;  // stored as given; '/' is written as '\'
    std::vector<std::uint8_t> data;
};

// The whole archive; empty when a member cannot be written (an empty name,
// a name longer than a header holds, data of 4 GiB or more).
std::vector<std::uint8_t> writeArchive(const std::vector<Member>& members);
// Writes the archive to `path` as AtomicFile writes; false (and no file
// left), with a one-line reason in `error` when given, on any failure.
bool writeArchiveFile(const std::string& path, const std::vector<Member>& members, std::string* error = nullptr);

}  // namespace rar

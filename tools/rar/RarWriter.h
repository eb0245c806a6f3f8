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

std::vector<std::uint8_t> writeArchive(const std::vector<Member>& members);
bool writeArchiveFile(const std::string& path, const std::vector<Member>& members);

}  // namespace rar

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

// Why `name` cannot be a stored name (empty, longer than a header holds,
// not UTF-8), or empty when it can. An ASCII name is stored as it is; any
// other with the header's Unicode flag, so that every reader gives it back
// as it went in.
std::string storedNameProblem(const std::string& name);

// The whole archive; empty when a member cannot be written (see
// storedNameProblem, or data of 4 GiB or more).
std::vector<std::uint8_t> writeArchive(const std::vector<Member>& members);
// Writes the archive to `path` as AtomicFile writes; false (and no file
// left), with a one-line reason in `error` when given, on any failure.
bool writeArchiveFile(const std::string& path, const std::vector<Member>& members, std::string* error = nullptr);

}  // namespace rar

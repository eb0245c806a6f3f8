/*
 * Builds the whole archive in memory as one growing byte vector, then hands it to the atomic file
 * writer. Every member is checked before the first header is added, so the narrowing casts further
 * on lose nothing. Each header goes in with a zero checksum, which is filled in once its last
 * field is there and before any data follows.
 */
#include "tools/rar/RarWriter.h"

#include "assets/RarFormat.h"
#include "assets/RarNames.h"
#include "tools/files/AtomicFile.h"

#include <cstdio>

namespace rar {
namespace {

using rarfmt::kArchiveBlock;
using rarfmt::kFileBlock;
using rarfmt::kFileHeaderFixedSize;
using rarfmt::kLongBlock;  // PACK_SIZE doubles as the block's ADD_SIZE
using rarfmt::kMarker;
using rarfmt::kMethodStored;

// The fields writeArchive puts in this block: 2 + 1 + 2 + 2 + 2 + 4 bytes.
constexpr std::size_t kArchiveHeaderSize = 13;
constexpr std::uint8_t kHostWin32 = 2;
constexpr std::uint8_t kUnpackVersion = 20;
constexpr std::uint32_t kAttributeArchive = 0x20;
// 1 January 2000, 00:00:00, as an MS-DOS date (high word) and time (low word).
constexpr std::uint32_t kFixedTime = ((2000u - 1980u) << 25) | (1u << 21) | (1u << 16);

// Low byte first: 0x1234 becomes 34 12. Bits above the sixteenth are dropped, so callers pass
// values that fit.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

// Fills HEAD_CRC of the block that starts at `start` and runs to the end of `out`.
void sealHeader(std::vector<std::uint8_t>& out, std::size_t start) {
    // The length runs to the end of `out`, so the header must be complete and nothing may follow
    // it yet.
    const std::uint16_t crc = rarfmt::headerCrc(out.data() + start, out.size() - start);
    out[start] = static_cast<std::uint8_t>(crc);
    out[start + 1] = static_cast<std::uint8_t>(crc >> 8);
}

bool writable(const Member& member) {
    return storedNameProblem(member.name).empty() && member.data.size() <= 0xFFFFFFFFu;
}

// Needs a member that passed writable(): its data size must fit 32 bits and its header size 16.
void appendMember(std::vector<std::uint8_t>& out, const Member& member) {
    std::size_t start = out.size();
    auto size = static_cast<std::uint32_t>(member.data.size());
    put16(out, 0);
    out.push_back(kFileBlock);
    put16(out, kLongBlock | (rarfmt::isAscii(member.name) ? 0 : rarfmt::kFileUnicodeName));
    put16(out, static_cast<std::uint32_t>(kFileHeaderFixedSize + member.name.size()));
    put32(out, size);  // packed: stored as it is
    put32(out, size);
    out.push_back(kHostWin32);
    put32(out, rarfmt::crc32Of(member.data.data(), member.data.size()));
    put32(out, kFixedTime);
    out.push_back(kUnpackVersion);
    out.push_back(kMethodStored);
    put16(out, static_cast<std::uint32_t>(member.name.size()));
    put32(out, kAttributeArchive);
    // One byte replaces one byte, so the name length written above still holds. In UTF-8 a '/'
    // byte is never part of a longer character.
    for (char c : member.name) out.push_back(static_cast<std::uint8_t>(c == '/' ? '\\' : c));
    sealHeader(out, start);
    out.insert(out.end(), member.data.begin(), member.data.end());
}

}  // namespace

std::string storedNameProblem(const std::string& name) {
    if (name.empty()) return "an empty name";
    // The header's size field has 16 bits and counts the fixed fields and the name together.
    if (name.size() > 0xFFFF - kFileHeaderFixedSize) return "a name longer than a header holds";
    if (!rarfmt::isUtf8(name)) return "a name that is not UTF-8";
    return "";
}

std::vector<std::uint8_t> writeArchive(const std::vector<Member>& members) {
    std::vector<std::uint8_t> out(kMarker, kMarker + sizeof kMarker);
    for (const Member& member : members) {
        // Empty can stand for failure because an archive without members still holds the marker
        // and the archive header.
        if (!writable(member)) return {};
    }
    std::size_t start = out.size();
    put16(out, 0);
    out.push_back(kArchiveBlock);
    put16(out, 0);
    put16(out, kArchiveHeaderSize);
    put16(out, 0);  // RESERVED1
    put32(out, 0);  // RESERVED2
    sealHeader(out, start);
    for (const Member& member : members) appendMember(out, member);
    return out;
}

bool writeArchiveFile(const std::string& path, const std::vector<Member>& members, std::string* error) {
    std::vector<std::uint8_t> bytes = writeArchive(members);
    if (bytes.empty()) {
        if (error != nullptr) *error = "cannot write " + path + ": a member's name or size does not fit the format";
        return false;
    }
    return writeFileAtomically(path, bytes.data(), bytes.size(), error);
}

}  // namespace rar

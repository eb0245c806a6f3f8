/*
 * Builds a whole archive in memory, then hands the bytes to the atomic file writer. Every member
 * is checked before the first header is laid down, so appendMember can narrow sizes without
 * checking again. Each header goes out with a zero checksum that sealHeader fills in once the
 * header is complete and before any data follows it. An empty vector is the failure signal, which
 * no real archive can be mistaken for, since the marker is always present.
 */
#include "tools/rar/RarWriter.h"

#include "tools/files/AtomicFile.h"

#include <zlib.h>

#include <cstdio>

namespace rar {
namespace {

constexpr std::uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr std::uint8_t kArchiveBlock = 0x73;
constexpr std::uint8_t kFileBlock = 0x74;
constexpr std::uint16_t kLongBlock = 0x8000;  // PACK_SIZE doubles as the block's ADD_SIZE
// The bytes writeArchive puts out for this block: 2 + 1 + 2 + 2 + 2 + 4. A field added there must
// be counted here.
constexpr std::size_t kArchiveHeaderSize = 13;
// What appendMember writes besides the name, from the checksum to the attributes; the name's
// length is added to it.
constexpr std::size_t kFileHeaderFixedSize = 32;
constexpr std::uint8_t kHostWin32 = 2;
constexpr std::uint8_t kUnpackVersion = 20;
constexpr std::uint8_t kMethodStored = 0x30;
constexpr std::uint32_t kAttributeArchive = 0x20;
// 1 January 2000, 00:00:00, as an MS-DOS date (high word) and time (low word).
constexpr std::uint32_t kFixedTime = ((2000u - 1980u) << 25) | (1u << 21) | (1u << 16);

// Low byte first: 0x8000 goes out as 00 80. Bits above the sixteenth are dropped, so the value
// must already fit.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

std::uint32_t crcOf(const std::uint8_t* data, std::size_t length) {
    // crc32_z takes a size_t length, where crc32 takes a narrower unsigned int.
    return static_cast<std::uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), data, length));
}

// Fills HEAD_CRC of the block that starts at `start` and runs to the end of `out`.
void sealHeader(std::vector<std::uint8_t>& out, std::size_t start) {
    // The sum starts after the two bytes that will hold it, and only its low 16 bits are kept.
    std::uint32_t crc = crcOf(out.data() + start + 2, out.size() - start - 2) & 0xFFFFu;
    out[start] = static_cast<std::uint8_t>(crc);
    out[start + 1] = static_cast<std::uint8_t>(crc >> 8);
}

// The header's size field has 16 bits and covers the name too, so a name may have at most 65535 -
// 32 = 65503 bytes.
bool writable(const Member& member) {
    return !member.name.empty() && member.name.size() <= 0xFFFF - kFileHeaderFixedSize &&
           member.data.size() <= 0xFFFFFFFFu;
}

void appendMember(std::vector<std::uint8_t>& out, const Member& member) {
    std::size_t start = out.size();
    auto size = static_cast<std::uint32_t>(member.data.size());
    put16(out, 0);
    out.push_back(kFileBlock);
    put16(out, kLongBlock);
    put16(out, static_cast<std::uint32_t>(kFileHeaderFixedSize + member.name.size()));
    put32(out, size);  // packed: stored as it is
    put32(out, size);
    out.push_back(kHostWin32);
    put32(out, crcOf(member.data.data(), member.data.size()));
    put32(out, kFixedTime);
    out.push_back(kUnpackVersion);
    out.push_back(kMethodStored);
    put16(out, static_cast<std::uint32_t>(member.name.size()));
    put32(out, kAttributeArchive);
    // One byte replaces one byte, so the name length already written above stays right.
    for (char c : member.name) out.push_back(static_cast<std::uint8_t>(c == '/' ? '\\' : c));
    // Sealed before the data is appended, because the checksum runs to the end of `out`.
    sealHeader(out, start);
    out.insert(out.end(), member.data.begin(), member.data.end());
}

}  // namespace

std::vector<std::uint8_t> writeArchive(const std::vector<Member>& members) {
    std::vector<std::uint8_t> out(kMarker, kMarker + sizeof kMarker);
    for (const Member& member : members) {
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
    // With no members the result is still 7 + 13 = 20 bytes, not the empty vector that means
    // failure.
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

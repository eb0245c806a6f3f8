// The block layout of RAR archives as RAR 1.5 to 4.x write them, read
// without unpacking anything: the stored CRC-32, sizes, version and method
// of each member, which the unpacking library does not hand out. Pure
// functions over bytes in memory; every read stays inside the given length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rarfmt {

// The marker block every accepted archive begins with.
inline constexpr std::uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
// The signature of the later format, which is refused.
inline constexpr std::uint8_t kRar5Marker[8] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x01, 0x00};

inline constexpr std::uint8_t kArchiveBlock = 0x73;
inline constexpr std::uint8_t kFileBlock = 0x74;
// Ends the archive (RAR 2.9 and later write one): what follows is not read.
inline constexpr std::uint8_t kEndBlock = 0x7B;

// Every block begins with HEAD_CRC u16, HEAD_TYPE u8, HEAD_FLAGS u16, HEAD_SIZE u16.
inline constexpr std::size_t kBlockBaseSize = 7;
// A file header up to its name: the base, then PACK_SIZE, UNP_SIZE, HOST_OS,
// FILE_CRC, FTIME, UNP_VER, METHOD, NAME_SIZE, ATTR.
inline constexpr std::size_t kFileHeaderFixedSize = 32;

// HEAD_FLAGS of a file header.
inline constexpr std::uint16_t kFileSplitBefore = 0x0001;
inline constexpr std::uint16_t kFileSplitAfter = 0x0002;
inline constexpr std::uint16_t kFileEnciphered = 0x0004;
inline constexpr std::uint16_t kFileSolid = 0x0010;
inline constexpr std::uint16_t kFileDictionaryMask = 0x00E0;  // all set: a folder
inline constexpr std::uint16_t kFileLarge = 0x0100;           // HIGH_PACK_SIZE, HIGH_UNP_SIZE follow ATTR
inline constexpr std::uint16_t kFileUnicodeName = 0x0200;     // the name is Unicode (RarNames.h)
inline constexpr std::uint16_t kLongBlock = 0x8000;           // ADD_SIZE (u32) follows HEAD_SIZE

// HEAD_FLAGS of the archive header.
inline constexpr std::uint16_t kArchiveVolume = 0x0001;
inline constexpr std::uint16_t kArchiveSolid = 0x0008;
inline constexpr std::uint16_t kArchiveHeadersEnciphered = 0x0080;

inline constexpr std::uint8_t kMethodStored = 0x30;

struct FileHeader {
    std::uint64_t offset = 0;  // of the header in the archive
    std::uint16_t headCrc = 0;
    std::uint16_t flags = 0;
    std::uint16_t headSize = 0;
    std::uint64_t packSize = 0;
    std::uint64_t unpSize = 0;
    std::uint8_t hostOs = 0;
    std::uint32_t fileCrc = 0;
    std::uint32_t fileTime = 0;  // MS-DOS date and time
    std::uint8_t unpVersion = 0;
    std::uint8_t method = 0;
    std::uint32_t attributes = 0;
    std::string name;        // as UTF-8 (RarNames.h)
    bool truncated = false;  // its packed data runs past the end of the archive

    bool isFolder() const { return (flags & kFileDictionaryMask) == kFileDictionaryMask; }
};

std::uint32_t crc32Of(const std::uint8_t* data, std::size_t length);

// Low 16 bits of the CRC-32 of a block's bytes after HEAD_CRC, up to HEAD_SIZE.
std::uint16_t headerCrc(const std::uint8_t* block, std::size_t headSize);

// Reads the file header at the start of `block` (`length` bytes available).
// False when it is no file header or does not fit; the header CRC is not
// checked here (see headerCrcMatches).
bool readFileHeader(const std::uint8_t* block, std::size_t length, FileHeader& out);
bool headerCrcMatches(const std::uint8_t* block, std::size_t length);

// Why a member cannot be unpacked by the show's rules, or null when it can:
// stored, or compressed by the RAR 2.0 method, not enciphered, not split
// across volumes, its size within 32 bits.
const char* unpackRefusal(const FileHeader& header);

struct Listing {
    std::uint16_t archiveFlags = 0;   // of the archive header, the first block; a later one's do not count
    std::vector<FileHeader> members;  // folders included, in archive order
    std::string problem;              // empty when the walk reached the end cleanly
    // The stored name of the member whose block the walk stopped at, when
    // that block is a file header with a readable name; else empty (the
    // archive itself is at fault).
    std::string problemMember;
};

// Copies `count` bytes from `offset` of an archive into `out`; false when
// they cannot be read.
using BlockSource = std::function<bool(std::uint64_t offset, std::uint8_t* out, std::size_t count)>;

// Reads from `length` bytes at `bytes`, which must outlive the source.
BlockSource memorySource(const std::uint8_t* bytes, std::size_t length);

// Walks the blocks from the marker to the end of an archive of `length`
// bytes, reading only block headers. Stops at the first block that does not
// fit or whose header CRC is wrong, and says so in `problem`; what was read
// before stays listed.
Listing listArchive(const BlockSource& source, std::uint64_t length);
// The same over bytes in memory.
Listing listArchive(const std::uint8_t* archive, std::size_t length);

}  // namespace rarfmt

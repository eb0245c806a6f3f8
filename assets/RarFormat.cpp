#include "assets/RarFormat.h"

#include "assets/RarNames.h"

#include <zlib.h>

#include <cstring>

namespace rarfmt {
namespace {

// Low byte first, at any alignment: the bytes 34 12 (hex) give 0x1234.
std::uint16_t u16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened before its shift; a top byte of 0x80 or more, shifted as a plain int, would
// reach the sign bit.
std::uint32_t u32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// RAR 1.5 to 2.x keep comments inside the archive and file headers; their
// header CRC covers only the fixed part (and the name) before the comment.
constexpr std::uint16_t kArchiveComment = 0x0002;
constexpr std::uint16_t kFileComment = 0x0008;
constexpr std::size_t kArchiveHeaderFixedSize = 13;
constexpr std::uint16_t kArchiveEncryptVersion = 0x0200;  // a byte of encryption version follows the fields

// What an archive header must hold by its flags: its fields, ADD_SIZE of a
// long block, the encryption version.
std::size_t archiveHeaderSize(std::uint16_t flags) {
    return kArchiveHeaderFixedSize + ((flags & kLongBlock) ? 4 : 0) + ((flags & kArchiveEncryptVersion) ? 1 : 0);
}

// Offset just past the name: a 10-byte name ends at 32 + 10 = 42, or at 50 when kFileLarge adds
// two 4-byte size halves. The caller must hold 32 readable bytes. The length comes from the block
// itself, so the result has to be compared with the header size before use.
std::size_t fileNameEnd(const std::uint8_t* block, std::uint16_t flags) {
    std::size_t nameStart = kFileHeaderFixedSize + ((flags & kFileLarge) ? 8 : 0);
    return nameStart + u16At(block + 26);
}

}  // namespace

// crc32 with a null buffer yields zlib's starting value; crc32_z takes a size_t, so long lengths
// are not cut. No bytes at all give 0.
std::uint32_t crc32Of(const std::uint8_t* data, std::size_t length) {
    return static_cast<std::uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), data, length));
}

// The first two bytes hold the stored CRC and cannot cover themselves. The size test keeps
// headSize - 2 from wrapping round.
std::uint16_t headerCrc(const std::uint8_t* block, std::size_t headSize) {
    if (headSize < 2) return 0;
    return static_cast<std::uint16_t>(crc32Of(block + 2, headSize - 2) & 0xFFFFu);
}

bool headerCrcMatches(const std::uint8_t* block, std::size_t length) {
    if (length < kBlockBaseSize) return false;
    std::uint16_t stored = u16At(block);
    std::uint8_t type = block[2];
    std::uint16_t flags = u16At(block + 3);
    std::size_t headSize = u16At(block + 5);
    if (headSize < kBlockBaseSize || headSize > length) return false;
    if (headerCrc(block, headSize) == stored) return true;
    // Second try, for headers with an embedded comment. For any other block `covered` stays 0 and
    // fails the lower bound below.
    std::size_t covered = 0;
    if (type == kArchiveBlock && (flags & kArchiveComment)) covered = kArchiveHeaderFixedSize;
    if (type == kFileBlock && (flags & kFileComment) && headSize >= kFileHeaderFixedSize)
        covered = fileNameEnd(block, flags);
    // The upper bound matters because fileNameEnd trusts a length read from the block and may
    // point past the header.
    return covered >= kBlockBaseSize && covered <= headSize && headerCrc(block, covered) == stored;
}

bool readFileHeader(const std::uint8_t* block, std::size_t length, FileHeader& out) {
    if (length < kFileHeaderFixedSize || block[2] != kFileBlock) return false;
    FileHeader h;
    h.headCrc = u16At(block);
    h.flags = u16At(block + 3);
    h.headSize = u16At(block + 5);
    if (h.headSize > length || h.headSize < kFileHeaderFixedSize) return false;
    std::size_t nameEnd = fileNameEnd(block, h.flags);
    if (nameEnd > h.headSize) return false;
    h.packSize = u32At(block + 7);
    h.unpSize = u32At(block + 11);
    h.hostOs = block[15];
    h.fileCrc = u32At(block + 16);
    h.fileTime = u32At(block + 20);
    h.unpVersion = block[24];
    h.method = block[25];
    h.attributes = u32At(block + 28);
    if (h.flags & kFileLarge) {
        h.packSize |= static_cast<std::uint64_t>(u32At(block + 32)) << 32;
        h.unpSize |= static_cast<std::uint64_t>(u32At(block + 36)) << 32;
    }
    const std::size_t nameSize = u16At(block + 26);
    h.name = nameFromField(block + nameEnd - nameSize, nameSize, (h.flags & kFileUnicodeName) != 0);
    out = std::move(h);
    return true;
}

const char* unpackRefusal(const FileHeader& header) {
    if (header.flags & kFileEnciphered) return "enciphered";
    if (header.flags & (kFileSplitBefore | kFileSplitAfter)) return "split across volumes";
    if (header.unpSize > 0xFFFFFFFFu) return "larger than 4 GiB";
    // Stored data needs no decoder, so this returns before the version test and any unpVersion is
    // accepted. The flag and size tests above still apply to it.
    if (header.method == kMethodStored) return nullptr;
    if (header.method < kMethodStored || header.method > kMethodStored + 5) return "unknown method";
    // 20 is RAR 2.0's own method; 26 the same method in archives of files over 2 GiB.
    if (header.unpVersion != 20 && header.unpVersion != 26) return "method of another RAR version";
    return nullptr;
}

Listing listArchive(const BlockSource& source, std::uint64_t length) {
    Listing listing;
    std::uint8_t block[0x10000];
    if (length < sizeof kMarker || !source(0, block, sizeof kMarker) ||
        std::memcmp(block, kMarker, sizeof kMarker) != 0) {
        bool rar5 = length >= sizeof kRar5Marker && source(0, block, sizeof kRar5Marker) &&
                    std::memcmp(block, kRar5Marker, sizeof kRar5Marker) == 0;
        listing.problem = rar5 ? "RAR 5 archive" : "not a RAR archive";
        return listing;
    }
    std::uint64_t pos = sizeof kMarker;
    // A marker alone is no archive: the archive header must follow it.
    if (pos == length) {
        listing.problem = "no archive header";
        return listing;
    }
    while (pos < length) {
        const std::uint64_t left = length - pos;
        if (left < kBlockBaseSize || !source(pos, block, kBlockBaseSize) || u16At(block + 5) < kBlockBaseSize ||
            u16At(block + 5) > left || !source(pos, block, u16At(block + 5))) {
            listing.problem = "truncated block header";
            return listing;
        }
        const std::size_t headSize = u16At(block + 5);
        // The archive header comes first, right after the marker.
        if (pos == sizeof kMarker && block[2] != kArchiveBlock) {
            listing.problem = "no archive header";
            return listing;
        }
        // An archive header without room for what its flags announce, which the unpacking library refuses.
        if (block[2] == kArchiveBlock && headSize < archiveHeaderSize(u16At(block + 3))) {
            listing.problem = "truncated block header";
            return listing;
        }
        if (block[2] == kEndBlock) break;
        FileHeader header;
        const bool isFile = block[2] == kFileBlock && readFileHeader(block, headSize, header);
        if (isFile) listing.problemMember = header.name;
        // Other blocks (old sub-blocks, for one) may cover their data with their CRC.
        bool checked = block[2] == kArchiveBlock || block[2] == kFileBlock;
        if (checked && !headerCrcMatches(block, headSize)) {
            listing.problem = "damaged block header";
            return listing;
        }
        std::uint16_t flags = u16At(block + 3);
        // The headers after this one are enciphered, and cannot be read as
        // they stand; the unpacking library stops here too.
        if (block[2] == kArchiveBlock && (flags & kArchiveHeadersEnciphered)) {
            listing.problem = "enciphered headers";
            return listing;
        }
        // What follows the header: ADD_SIZE of a long block, PACK_SIZE (up
        // to 64 bits) of a file. It must fit in what is left after the
        // header, which also keeps pos + headSize + dataSize from wrapping.
        std::uint64_t dataSize = 0;
        if (flags & kLongBlock) {
            if (headSize < kBlockBaseSize + 4) {
                listing.problem = "truncated block header";
                return listing;
            }
            dataSize = u32At(block + 7);
        }
        if (block[2] == kArchiveBlock && pos == sizeof kMarker) listing.archiveFlags = flags;
        const std::uint64_t room = left - headSize;
        if (block[2] == kFileBlock) {
            if (!isFile) {
                listing.problem = "damaged file header";
                return listing;
            }
            header.offset = pos;
            dataSize = header.packSize;
            header.truncated = dataSize > room;
            listing.members.push_back(header);
        }
        if (dataSize > room) {
            listing.problem = "truncated member data";
            return listing;
        }
        listing.problemMember.clear();
        // headSize is at least kBlockBaseSize, so every block moves the walk on.
        pos += headSize + dataSize;
    }
    return listing;
}

BlockSource memorySource(const std::uint8_t* bytes, std::size_t length) {
    return [bytes, length](std::uint64_t offset, std::uint8_t* out, std::size_t count) {
        // Compares by subtraction, after offset is known not to exceed length, because offset +
        // count could overflow.
        if (offset > length || count > length - offset) return false;
        std::memcpy(out, bytes + offset, count);
        return true;
    };
}

Listing listArchive(const std::uint8_t* archive, std::size_t length) {
    return listArchive(memorySource(archive, length), length);
}

}  // namespace rarfmt

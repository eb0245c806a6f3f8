/*
 * Splits an archive's bytes into header and data blocks, lets callers edit or build such blocks,
 * and joins them into bytes again. parse() copies marker, blocks and tail in input order, so
 * toBytes() gives the same bytes back apart from the header CRCs it rewrites. Between the two, the
 * setters change the raw header bytes directly; no field is held decoded, and each getter reads
 * the header anew. Whether a block counts as a file or a large one therefore follows from its
 * current type, flags and length, and can change with any edit.
 */
#include "tests/assets/fuzz/RarBlocks.h"

#include "assets/RarFormat.h"

#include <algorithm>
#include <cstring>

namespace rarfuzz {
namespace {

using fuzzmut::getLe;
using fuzzmut::putLe;

constexpr std::size_t kArchiveHeaderSize = 13;
// Headers that the walk of parse() resynchronises on are no larger than this,
// which bounds its cost on a large input.
constexpr std::size_t kMaxResyncHeader = 1024;

// The first offset from `from` on where a block header with a right CRC
// begins, or `size` when there is none.
std::size_t nextHeaderAt(const std::uint8_t* bytes, std::size_t size, std::size_t from) {
    // Stops at the last offset where the base bytes still fit, so the reads below stay inside the
    // input. The type and size tests come first because they are far cheaper than a CRC at every
    // offset.
    for (std::size_t at = from; at + rarfmt::kBlockBaseSize <= size; ++at) {
        const std::uint8_t type = bytes[at + 2];
        const std::size_t headSize = getLe(bytes + at + kHeadSizeAt, 2);
        if (type < 0x72 || type > 0x7B || headSize > kMaxResyncHeader) continue;
        if (rarfmt::headerCrcMatches(bytes + at, size - at)) return at;
    }
    return size;
}

// A CRC that a reader takes already: one over the header, one over an old
// comment's header alone, or (old sub-blocks) one over the header and its data.
bool crcTaken(const std::uint8_t* block, std::size_t available, const Block& parsed) {
    if (rarfmt::headerCrcMatches(block, available)) return true;
    // Counts the bytes actually held, not HEAD_SIZE: a 14-byte header with 6 bytes of data is
    // checked over 20.
    const std::size_t covered = parsed.head.size() + parsed.data.size();
    return parsed.type() != rarfmt::kArchiveBlock && parsed.type() != rarfmt::kFileBlock && covered <= available &&
           getLe(block, 2) == rarfmt::headerCrc(block, covered);
}

}  // namespace

bool Block::isFile() const { return type() == rarfmt::kFileBlock && head.size() >= rarfmt::kFileHeaderFixedSize; }

// The flag alone is not enough: the header must reach byte 40, so that code which asks here first
// can read or write both high words within `head`.
bool Block::isLarge() const { return isFile() && (flags() & rarfmt::kFileLarge) && head.size() >= kHighUnpSizeAt + 4; }

// `at` must be kAddSizeAt or kUnpSizeAt, with four bytes there in `head`. A low word of 5 and a
// high word of 1 give 0x100000005.
std::uint64_t Block::size64(std::size_t at) const {
    std::uint64_t value = getLe(&head[at], 4);
    if (isLarge()) value |= getLe(&head[at == kAddSizeAt ? kHighPackSizeAt : kHighUnpSizeAt], 4) << 32;
    return value;
}

std::uint64_t Block::claimedData() const {
    if (isFile()) return size64(kAddSizeAt);
    if ((flags() & rarfmt::kLongBlock) && head.size() >= kAddSizeAt + 4) return getLe(&head[kAddSizeAt], 4);
    return 0;
}

Bytes Block::name() const {
    if (!isFile()) return {};
    // NAME_SIZE may claim more than is there: 50 in a 40-byte header without high words yields the
    // 8 bytes from offset 32 on.
    const std::size_t size = std::min<std::size_t>(getLe(&head[kNameSizeAt], 2), head.size() - nameStart());
    const auto start = head.begin() + static_cast<std::ptrdiff_t>(nameStart());
    return Bytes(start, start + static_cast<std::ptrdiff_t>(size));
}

void Block::resizeHead(std::size_t at, long delta) {
    at = std::min(at, head.size());
    if (delta >= 0) {
        head.insert(head.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(delta), 0);
    } else {
        const std::size_t removed = std::min(static_cast<std::size_t>(-delta), head.size() - at);
        head.erase(head.begin() + static_cast<std::ptrdiff_t>(at),
                   head.begin() + static_cast<std::ptrdiff_t>(at + removed));
        // HEAD_SIZE must follow what was really removed: taking 8 bytes at offset 32 from a
        // 36-byte header removes 4, so the field drops by 4.
        delta = -static_cast<long>(removed);
    }
    // Adjusts the field instead of storing head.size(), so a HEAD_SIZE that a mutation set wrong
    // stays wrong by the same amount.
    setHeadSizeField(headSizeField() + delta);
}

void Block::setLarge(bool large) {
    if (!isFile() || large == isLarge()) return;
    // The new high words are zero, so both sizes keep their values; taking them out cuts the sizes
    // to their low 32 bits. The name moves by 8 bytes, in step with nameStart().
    resizeHead(kHighPackSizeAt, large ? 8 : -8);
    setFlags(static_cast<std::uint16_t>(large ? flags() | rarfmt::kFileLarge : flags() & ~rarfmt::kFileLarge));
}

void Block::setSize64(std::size_t at, std::uint64_t value, bool widen) {
    if (!isFile()) return;
    // Widening comes before the writes, since isLarge() below decides whether the high word has a
    // place. Without it, 0x100000005 in a small header is stored as 5.
    if (widen && (value >> 32) != 0) setLarge(true);
    putLe(&head[at], value, 4);
    if (isLarge()) putLe(&head[at == kAddSizeAt ? kHighPackSizeAt : kHighUnpSizeAt], value >> 32, 4);
}

void Block::setLong(bool isLong) {
    const bool now = (flags() & rarfmt::kLongBlock) != 0;
    // A file header is left alone because its PACK_SIZE already occupies the place of ADD_SIZE.
    // Clearing the flag on another block keeps `data`, which the header then no longer claims.
    if (isFile() || isLong == now) return;
    resizeHead(kAddSizeAt, isLong ? 4 : -4);
    setFlags(static_cast<std::uint16_t>(isLong ? flags() | rarfmt::kLongBlock : flags() & ~rarfmt::kLongBlock));
    if (isLong) putLe(&head[kAddSizeAt], data.size(), 4);
}

void Block::setName(const Bytes& newName) {
    if (!isFile()) return;
    const std::size_t start = nameStart();
    // The length from name() is already cut to the header's end, so the erase cannot run past it.
    // Bytes behind the name are kept and move with its new length.
    const std::size_t oldSize = name().size();
    head.erase(head.begin() + static_cast<std::ptrdiff_t>(start),
               head.begin() + static_cast<std::ptrdiff_t>(start + oldSize));
    head.insert(head.begin() + static_cast<std::ptrdiff_t>(start), newName.begin(), newName.end());
    putLe(&head[kNameSizeAt], newName.size(), 2);
    // Going from 8 name bytes to 3 turns a HEAD_SIZE of 40 into 35.
    setHeadSizeField(headSizeField() + newName.size() - oldSize);
}

Block storedMember(const std::string& name, const Bytes& data) {
    Block block;
    block.head.assign(rarfmt::kFileHeaderFixedSize, 0);
    block.head[2] = rarfmt::kFileBlock;
    block.setFlags(rarfmt::kLongBlock);
    block.setHeadSizeField(rarfmt::kFileHeaderFixedSize);
    putLe(&block.head[kAddSizeAt], data.size(), 4);
    putLe(&block.head[kUnpSizeAt], data.size(), 4);
    block.head[15] = 2;  // written on Windows
    putLe(&block.head[kFileCrcAt], rarfmt::crc32Of(data.data(), data.size()), 4);
    putLe(&block.head[20], 0x28210000u, 4);  // 1 January 2000
    block.head[kUnpVersionAt] = 20;
    block.head[kMethodAt] = rarfmt::kMethodStored;
    putLe(&block.head[28], 0x20, 4);  // the archive attribute
    // Needs the type, the fixed length and HEAD_SIZE in place: setName() does nothing unless
    // isFile() holds, and it adds the name's length to the field.
    block.setName(Bytes(name.begin(), name.end()));
    block.data = data;
    return block;
}

Block otherBlock(std::uint8_t type, std::uint16_t flags, std::size_t headSize, const Bytes& data) {
    Block block;
    block.head.assign(std::max(headSize, rarfmt::kBlockBaseSize), 0);
    block.head[2] = type;
    block.setFlags(flags);
    block.setHeadSizeField(block.head.size());
    // Data is kept only if the header can state its size. With a `headSize` of 7 there is no room
    // for ADD_SIZE, so `data` is dropped even when the flag is set.
    if ((flags & rarfmt::kLongBlock) && block.head.size() >= kAddSizeAt + 4) {
        putLe(&block.head[kAddSizeAt], data.size(), 4);
        block.data = data;
    }
    return block;
}

Archive archiveOf(std::uint16_t archiveFlags, const std::vector<Block>& blocks) {
    Archive archive;
    archive.marker.assign(rarfmt::kMarker, rarfmt::kMarker + sizeof rarfmt::kMarker);
    archive.blocks.push_back(otherBlock(rarfmt::kArchiveBlock, archiveFlags, kArchiveHeaderSize, {}));
    archive.blocks.insert(archive.blocks.end(), blocks.begin(), blocks.end());
    return archive;
}

bool parse(const std::uint8_t* bytes, std::size_t size, Archive& out) {
    if (size < sizeof rarfmt::kMarker || std::memcmp(bytes, rarfmt::kMarker, sizeof rarfmt::kMarker) != 0) return false;
    out = Archive{};
    out.marker.assign(bytes, bytes + sizeof rarfmt::kMarker);
    std::size_t pos = sizeof rarfmt::kMarker;
    while (size - pos >= rarfmt::kBlockBaseSize) {
        const std::size_t headSize = getLe(bytes + pos + kHeadSizeAt, 2);
        // A header that is too short or runs past the input ends the walk, and everything from
        // `pos` on becomes the tail. The lower bound also makes each round advance.
        if (headSize < rarfmt::kBlockBaseSize || headSize > size - pos) break;
        Block block;
        block.head.assign(bytes + pos, bytes + pos + headSize);
        const std::size_t dataStart = pos + headSize;
        const std::uint64_t claimed = block.claimedData();
        // Compared in 64 bits before the cast, so a huge claim cannot wrap. A claim of 500 with
        // 100 bytes left starts the search; if that finds no header, the block takes all 100.
        const std::size_t dataEnd = claimed <= size - dataStart ? dataStart + static_cast<std::size_t>(claimed)
                                                                : nextHeaderAt(bytes, size, dataStart);
        block.data.assign(bytes + dataStart, bytes + dataEnd);
        out.blocks.push_back(std::move(block));
        pos = dataEnd;
    }
    out.tail.assign(bytes + pos, bytes + size);
    return true;
}

// Adds up the bytes held, not HEAD_SIZE or the claimed sizes, so the offsets match toBytes() even
// when those fields are wrong.
std::vector<std::uint64_t> blockStarts(const Archive& archive) {
    std::vector<std::uint64_t> starts;
    std::uint64_t at = archive.marker.size();
    for (const Block& block : archive.blocks) {
        starts.push_back(at);
        at += block.head.size() + block.data.size();
    }
    starts.push_back(at);
    return starts;
}

Bytes toBytes(const Archive& archive) {
    Bytes out = archive.marker;
    for (const Block& block : archive.blocks) {
        out.insert(out.end(), block.head.begin(), block.head.end());
        out.insert(out.end(), block.data.begin(), block.data.end());
    }
    out.insert(out.end(), archive.tail.begin(), archive.tail.end());
    // From the last block back, so that a header whose HEAD_SIZE reaches
    // into the next block covers that block's final CRC.
    const std::vector<std::uint64_t> starts = blockStarts(archive);
    for (std::size_t i = archive.blocks.size(); i-- > 0;) {
        std::uint8_t* head = out.data() + starts[i];
        const std::size_t available = out.size() - starts[i];
        // The CRC runs over the stated size: if a 20-byte header says 30, it takes in the 10 bytes
        // that follow. A size beyond the output leaves the old CRC standing.
        const std::size_t headSize = archive.blocks[i].headSizeField();
        if (headSize < 2 || headSize > available || crcTaken(head, available, archive.blocks[i])) continue;
        putLe(head, rarfmt::headerCrc(head, headSize), 2);
    }
    return out;
}

}  // namespace rarfuzz

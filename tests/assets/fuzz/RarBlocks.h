// An archive as the archive fuzzer's mutator sees it: the marker, then its
// blocks, each the bytes of its header and the bytes after the header that
// it claims (a file's packed data, a long block's ADD_SIZE bytes), then
// whatever could not be read as blocks. The setters keep a header's layout
// and its HEAD_SIZE in step; toBytes() makes every HEAD_CRC right.
#pragma once

#include "tests/assets/fuzz/MutationSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rarfuzz {

using fuzzmut::Bytes;

// Offsets in a block header.
inline constexpr std::size_t kFlagsAt = 3;
inline constexpr std::size_t kHeadSizeAt = 5;
inline constexpr std::size_t kAddSizeAt = 7;  // of a long block; a file's PACK_SIZE
inline constexpr std::size_t kUnpSizeAt = 11;
inline constexpr std::size_t kFileCrcAt = 16;
inline constexpr std::size_t kUnpVersionAt = 24;
inline constexpr std::size_t kMethodAt = 25;
inline constexpr std::size_t kNameSizeAt = 26;
inline constexpr std::size_t kHighPackSizeAt = 32;  // with the large-size flag
inline constexpr std::size_t kHighUnpSizeAt = 36;

struct Block {
    Bytes head;  // at least the 7 base bytes; HEAD_SIZE is their count unless a mutation lied
    Bytes data;

    std::uint8_t type() const { return head[2]; }
    std::uint16_t flags() const { return static_cast<std::uint16_t>(fuzzmut::getLe(&head[kFlagsAt], 2)); }
    std::uint16_t headSizeField() const { return static_cast<std::uint16_t>(fuzzmut::getLe(&head[kHeadSizeAt], 2)); }
    // A file header with its fixed part, whose fields the setters below change.
    bool isFile() const;
    bool isLarge() const;  // a file header with the large-size flag and room for the high words
    // PACK_SIZE or UNP_SIZE (at kAddSizeAt or kUnpSizeAt), with its high word when large.
    std::uint64_t size64(std::size_t at) const;
    // What the header says follows it: a file's packed size, a long block's ADD_SIZE, else 0.
    std::uint64_t claimedData() const;
    std::size_t nameStart() const { return kHighPackSizeAt + (isLarge() ? 8 : 0); }
    // A file header's stored name: NAME_SIZE bytes, or as many as the header holds.
    Bytes name() const;

    void setFlags(std::uint16_t flags) { fuzzmut::putLe(&head[kFlagsAt], flags, 2); }
    void setHeadSizeField(std::uint64_t size) { fuzzmut::putLe(&head[kHeadSizeAt], size, 2); }
    // Inserts (or, for a negative `delta`, removes) bytes at `at`, with HEAD_SIZE following.
    void resizeHead(std::size_t at, long delta);
    // Sets or clears the large-size flag of a file header, inserting or
    // removing the two high words.
    void setLarge(bool large);
    // Writes a 64-bit PACK_SIZE or UNP_SIZE; the high word is kept only in
    // a large header, which a value past 32 bits makes when `widen` is set.
    void setSize64(std::size_t at, std::uint64_t value, bool widen);
    // Sets or clears the long-block flag of a block that is no file header,
    // inserting or removing ADD_SIZE.
    void setLong(bool isLong);
    // Replaces a file header's name, NAME_SIZE and HEAD_SIZE following.
    void setName(const Bytes& newName);
};

struct Archive {
    Bytes marker;
    std::vector<Block> blocks;
    Bytes tail;
};

// A file block of a stored member, as the archiver writes one.
Block storedMember(const std::string& name, const Bytes& data);
// A block that is no file header: `type`, `flags` and `head.size()` bytes of
// header; with kLongBlock in the flags, ADD_SIZE states `data`.
Block otherBlock(std::uint8_t type, std::uint16_t flags, std::size_t headSize, const Bytes& data);
// The archive header, then the blocks.
Archive archiveOf(std::uint16_t archiveFlags, const std::vector<Block>& blocks);

// False when the bytes do not begin with the marker. A block that claims
// more than is left ends where the next header with a right CRC begins.
bool parse(const std::uint8_t* bytes, std::size_t size, Archive& out);
// The bytes, every header's CRC made right over HEAD_SIZE as it stands.
Bytes toBytes(const Archive& archive);
// Where each block begins in toBytes(), then the total size.
std::vector<std::uint64_t> blockStarts(const Archive& archive);

}  // namespace rarfuzz

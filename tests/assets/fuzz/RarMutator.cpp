#include "tests/assets/fuzz/RarMutator.h"

#include "assets/RarFormat.h"

#include <algorithm>
#include <string>

namespace rarfuzz {
namespace {

using fuzzmut::ByteMutator;
using fuzzmut::putLe;
using fuzzmut::Random;

constexpr std::uint16_t kFileUnicode = 0x0200;
constexpr std::uint16_t kFileSalt = 0x0400;     // 8 bytes of salt after the name
constexpr std::uint16_t kFileExtTime = 0x1000;  // extended times after the name (and salt)

// Names the fuzz target asks for, and shapes that names go wrong in.
const char* const kNames[] = {"texture_chat.raw", "a.raw", "A.RAW", "dir\\a.raw", "dir/a.raw", "dir\\", "x"};

Bytes randomBytes(Random& random, std::size_t count) {
    Bytes bytes(count);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random.below(256));
    return bytes;
}

std::size_t anyIndex(const Archive& archive, Random& random) {
    return random.below(static_cast<std::uint32_t>(archive.blocks.size()));
}

// A file header, or null when the archive has none.
Block* anyFile(Archive& archive, Random& random) {
    std::vector<Block*> files;
    for (Block& block : archive.blocks)
        if (block.isFile()) files.push_back(&block);
    return files.empty() ? nullptr : files[random.below(static_cast<std::uint32_t>(files.size()))];
}

// A size for the field that follows block `index`'s header: beside the
// usual edges, each value that puts the next position at the start of a
// block (earlier ones by wrapping round 2^64), at the end of the file, at
// the start of the file, or just past one of them.
std::uint64_t sizeFor(const Archive& archive, std::size_t index, Random& random) {
    const std::vector<std::uint64_t> starts = blockStarts(archive);
    const std::uint64_t afterHead = starts[index] + archive.blocks[index].headSizeField();
    std::vector<std::uint64_t> anchors;
    for (std::uint64_t start : starts) anchors.push_back(start - afterHead);
    anchors.push_back(starts.back() + archive.tail.size() - afterHead);  // what is left of the file
    anchors.push_back(0 - afterHead);
    anchors.push_back(archive.blocks[index].data.size());
    return fuzzmut::edgeValue(random, anchors);
}

// The member's sizes, CRC and HEAD_SIZE made to agree with its data again,
// so that later mutations start from a member the readers take.
void makeWhole(Block& block, Random& random) {
    block.setHeadSizeField(block.head.size());
    if (!block.isFile()) {
        if ((block.flags() & rarfmt::kLongBlock) && block.head.size() >= kAddSizeAt + 4)
            putLe(&block.head[kAddSizeAt], block.data.size(), 4);
        return;
    }
    block.setSize64(kAddSizeAt, block.data.size(), false);
    block.setSize64(kUnpSizeAt, block.data.size(), false);
    putLe(&block.head[kFileCrcAt], rarfmt::crc32Of(block.data.data(), block.data.size()), 4);
    if (random.oneIn(2)) block.head[kMethodAt] = rarfmt::kMethodStored;
}

void changeType(Archive& archive, Random& random, ByteMutator) {
    if (archive.blocks.empty()) return;
    Block& block = archive.blocks[anyIndex(archive, random)];
    block.head[2] = random.oneIn(4) ? static_cast<std::uint8_t>(random.below(256))
                                    : static_cast<std::uint8_t>(0x72 + random.below(10));
    if (block.type() == rarfmt::kFileBlock && block.head.size() < rarfmt::kFileHeaderFixedSize && random.oneIn(2))
        block.resizeHead(block.head.size(), static_cast<long>(rarfmt::kFileHeaderFixedSize - block.head.size()));
}

// One of the sixteen flags. The large-size flag of a file and the long-block
// flag of other blocks bring or take away the fields they announce; a salt,
// extended times and a Unicode name are given bytes when they are set.
void toggleFlag(Archive& archive, Random& random, ByteMutator) {
    if (archive.blocks.empty()) return;
    Block& block = archive.blocks[anyIndex(archive, random)];
    const auto bit = static_cast<std::uint16_t>(1u << random.below(16));
    if (block.isFile() && bit == rarfmt::kFileLarge) return block.setLarge(!block.isLarge());
    if (!block.isFile() && bit == rarfmt::kLongBlock) return block.setLong(!(block.flags() & rarfmt::kLongBlock));
    if (block.isFile() && random.oneIn(4)) {  // the dictionary size, 7 being a folder
        const auto dictionary = static_cast<std::uint16_t>(random.below(8) << 5);
        return block.setFlags(static_cast<std::uint16_t>((block.flags() & ~rarfmt::kFileDictionaryMask) | dictionary));
    }
    block.setFlags(block.flags() ^ bit);
    if (!block.isFile() || !(block.flags() & bit) || random.oneIn(4)) return;
    if (bit == kFileSalt || bit == kFileExtTime) {
        const std::size_t end = block.head.size();
        const std::size_t count = bit == kFileSalt ? 8 : 2 + random.below(16);
        block.resizeHead(end, static_cast<long>(count));
        const Bytes fill = randomBytes(random, count);
        std::copy(fill.begin(), fill.end(), block.head.begin() + static_cast<std::ptrdiff_t>(end));
    } else if (bit == kFileUnicode) {
        Bytes name = block.name();
        name.push_back(0);
        const Bytes encoded = randomBytes(random, random.below(12));
        name.insert(name.end(), encoded.begin(), encoded.end());
        block.setName(name);
    }
}

// PACK_SIZE or UNP_SIZE of a file (64 bits wide with the large-size flag),
// or ADD_SIZE of another block; sometimes the data follows a small new size.
void changeSize(Archive& archive, Random& random, ByteMutator) {
    if (archive.blocks.empty()) return;
    const std::size_t index = anyIndex(archive, random);
    Block& block = archive.blocks[index];
    const bool widen = !random.oneIn(8);
    if (!block.isFile()) block.setLong(true);
    if (block.isFile() && widen && random.oneIn(2)) block.setLarge(true);
    std::uint64_t value = sizeFor(archive, index, random);
    if (block.isFile()) {
        // The high words make the header 8 bytes longer: the same target
        // position is then 8 bytes nearer.
        if ((value >> 32) != 0 && widen && !block.isLarge()) {
            block.setLarge(true);
            value -= 8;
        }
        block.setSize64(random.oneIn(3) ? kUnpSizeAt : kAddSizeAt, value, widen);
    } else if (block.head.size() >= kAddSizeAt + 4) {
        putLe(&block.head[kAddSizeAt], value, 4);
    }
    if (value <= 4096 && random.oneIn(4)) block.data.resize(static_cast<std::size_t>(value));
}

// HEAD_SIZE that disagrees with the header's bytes.
void lieAboutHeadSize(Archive& archive, Random& random, ByteMutator) {
    if (archive.blocks.empty()) return;
    Block& block = archive.blocks[anyIndex(archive, random)];
    const std::uint64_t n = block.head.size();
    block.setHeadSizeField(random.oneIn(3)
                               ? random.pick<std::uint64_t>({0, 6, 7, 8, 10, 11, 13, 31, 32, 33, 39, 40, 0xFFFF})
                               : fuzzmut::edgeValue(random, {n - 1, n + 1, n - 8, n + 8}));
}

// Bytes inserted into or removed from a header, HEAD_SIZE following.
void resizeHeader(Archive& archive, Random& random, ByteMutator) {
    if (archive.blocks.empty()) return;
    Block& block = archive.blocks[anyIndex(archive, random)];
    const std::size_t at = kAddSizeAt + random.below(static_cast<std::uint32_t>(block.head.size() - kAddSizeAt + 1));
    const std::size_t count = 1 + random.below(16);
    if (random.oneIn(2)) return block.resizeHead(at, -static_cast<long>(count));
    block.resizeHead(at, static_cast<long>(count));
    const Bytes fill = randomBytes(random, count);
    std::copy(fill.begin(), fill.end(), block.head.begin() + static_cast<std::ptrdiff_t>(at));
}

// Another name (one the target asks for, another member's, an odd one), or
// a NAME_SIZE that disagrees with the header.
void changeName(Archive& archive, Random& random, ByteMutator) {
    Block* block = anyFile(archive, random);
    if (block == nullptr) return;
    const std::uint64_t room = block->head.size() - std::min(block->nameStart(), block->head.size());
    switch (random.below(4)) {
    case 0: {
        const std::uint64_t size = fuzzmut::edgeValue(random, {room - 1, room, room + 1});
        return putLe(&block->head[kNameSizeAt], random.oneIn(2) ? size : random.pick<std::uint64_t>({0, 0xFFFF}), 2);
    }
    case 1:
        return block->setName(anyFile(archive, random)->name());
    case 2: {
        const Bytes odd[] = {{}, Bytes(300, 'x'), {'a', 0, 'b'}, randomBytes(random, 1 + random.below(8))};
        return block->setName(odd[random.below(4)]);
    }
    default: {
        const std::string name = kNames[random.below(sizeof kNames / sizeof kNames[0])];
        return block->setName(Bytes(name.begin(), name.end()));
    }
    }
}

// The method, the version needed, the host, the data's CRC-32, the time or
// the attributes of a member.
void changeMemberField(Archive& archive, Random& random, ByteMutator) {
    Block* block = anyFile(archive, random);
    if (block == nullptr) return;
    Bytes& head = block->head;
    const auto anyByte = static_cast<std::uint8_t>(random.below(256));
    switch (random.below(6)) {
    case 0:
        head[kMethodAt] = random.oneIn(4) ? anyByte : static_cast<std::uint8_t>(0x30 + random.below(6));
        break;
    case 1:
        head[kUnpVersionAt] = random.oneIn(4) ? anyByte : random.pick<std::uint8_t>({15, 20, 26, 29, 36});
        break;
    case 2:
        head[15] = random.oneIn(4) ? anyByte : static_cast<std::uint8_t>(random.below(6));
        break;
    case 3:
        putLe(&head[kFileCrcAt],
              random.oneIn(2) ? rarfmt::crc32Of(block->data.data(), block->data.size()) : random.any64(), 4);
        break;
    case 4:
        putLe(&head[20], random.any64(), 4);
        break;
    default:
        putLe(&head[28], random.pick<std::uint32_t>({0x10, 0x20, 0x01, 0xFFFFFFFF}), 4);
        break;
    }
}

// libFuzzer's byte mutations inside one header (its CRC made right later).
void mutateHeaderBytes(Archive& archive, Random& random, ByteMutator bytes) {
    if (archive.blocks.empty()) return;
    Block& block = archive.blocks[anyIndex(archive, random)];
    fuzzmut::mutateRange(block.head, 2, 16, bytes);
    if (block.head.size() < rarfmt::kBlockBaseSize) block.head.resize(rarfmt::kBlockBaseSize);
    if (random.oneIn(2)) block.setHeadSizeField(block.head.size());
}

void mutateData(Archive& archive, Random& random, ByteMutator bytes) {
    if (archive.blocks.empty()) return;
    Block& block = archive.blocks[anyIndex(archive, random)];
    fuzzmut::mutateRange(block.data, 0, 64, bytes);
    if (random.oneIn(2)) makeWhole(block, random);
}

void healBlock(Archive& archive, Random& random, ByteMutator) {
    if (!archive.blocks.empty()) makeWhole(archive.blocks[anyIndex(archive, random)], random);
}

// A new block: a copy of one, a stored member, an end block, another
// block type with data, or a second archive header.
void insertBlock(Archive& archive, Random& random, ByteMutator) {
    Block block;
    switch (archive.blocks.empty() ? 1 + random.below(4) : random.below(5)) {
    case 0:
        block = archive.blocks[anyIndex(archive, random)];
        break;
    case 1: {
        const std::size_t name = random.below(sizeof kNames / sizeof kNames[0]);
        block = storedMember(kNames[name], randomBytes(random, random.below(64)));
        break;
    }
    case 2:
        block = otherBlock(rarfmt::kEndBlock, random.oneIn(2) ? 0x4000 : 0, 7, {});
        break;
    case 3:
        block = otherBlock(static_cast<std::uint8_t>(0x75 + random.below(6)), rarfmt::kLongBlock,
                           kAddSizeAt + 4 + random.below(16), randomBytes(random, random.below(32)));
        break;
    default:
        block = otherBlock(rarfmt::kArchiveBlock, 0, 13, {});
        break;
    }
    const std::size_t at = random.below(static_cast<std::uint32_t>(archive.blocks.size() + 1));
    archive.blocks.insert(archive.blocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(block));
}

void dropBlock(Archive& archive, Random& random, ByteMutator) {
    if (archive.blocks.empty() || random.oneIn(8)) return archive.tail.clear();
    fuzzmut::dropOne(archive.blocks, random);
}

// A block again, up to four times in a row.
void repeatBlock(Archive& archive, Random& random, ByteMutator) { fuzzmut::repeatOne(archive.blocks, random, 4); }

void moveBlock(Archive& archive, Random& random, ByteMutator) { fuzzmut::moveOne(archive.blocks, random); }

constexpr fuzzmut::WeightedMutation<Archive> kMutations[] = {
    {changeType, 2},  {toggleFlag, 4},        {changeSize, 6},        {lieAboutHeadSize, 2}, {resizeHeader, 2},
    {changeName, 2},  {changeMemberField, 3}, {mutateHeaderBytes, 3}, {mutateData, 2},       {healBlock, 2},
    {insertBlock, 3}, {dropBlock, 2},         {repeatBlock, 2},       {moveBlock, 1},
};

}  // namespace

void mutateArchive(Archive& archive, Random& random, ByteMutator bytes) {
    fuzzmut::applyWeighted(kMutations, archive, random, bytes);
}

std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed, ByteMutator bytes) {
    return fuzzmut::mutateInput(fuzzmut::Format<Archive>{parse, mutateArchive, toBytes, 3}, data, size, maxSize, seed,
                                bytes);
}

std::size_t crossOver(const std::uint8_t* first, std::size_t firstSize, const std::uint8_t* second,
                      std::size_t secondSize, std::uint8_t* out, std::size_t maxOutSize, unsigned seed) {
    Random random(seed);
    // libFuzzer asks for a crossover as often as for a mutation; declining
    // one call in two (libFuzzer then mutates instead) keeps the field
    // mutations the larger share.
    if (random.oneIn(2)) return 0;
    Archive into;
    Archive from;
    if (!parse(first, firstSize, into) || !parse(second, secondSize, from) || from.blocks.empty()) return 0;
    const auto count = static_cast<std::uint32_t>(from.blocks.size());
    const std::size_t begin = random.below(count);
    const std::size_t end = begin + 1 + random.below(count - static_cast<std::uint32_t>(begin));
    const std::size_t at = random.below(static_cast<std::uint32_t>(into.blocks.size() + 1));
    // Sometimes the run replaces as many blocks as it brings, else it is inserted.
    const std::size_t replaced = random.oneIn(2) ? std::min(end - begin, into.blocks.size() - at) : 0;
    into.blocks.erase(into.blocks.begin() + static_cast<std::ptrdiff_t>(at),
                      into.blocks.begin() + static_cast<std::ptrdiff_t>(at + replaced));
    into.blocks.insert(into.blocks.begin() + static_cast<std::ptrdiff_t>(at),
                       from.blocks.begin() + static_cast<std::ptrdiff_t>(begin),
                       from.blocks.begin() + static_cast<std::ptrdiff_t>(end));
    const Bytes bytes = toBytes(into);
    if (bytes.size() > maxOutSize) return 0;
    std::copy(bytes.begin(), bytes.end(), out);
    return bytes.size();
}

}  // namespace rarfuzz

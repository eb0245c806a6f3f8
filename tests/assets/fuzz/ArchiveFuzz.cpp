// Any bytes as an archive: the walker of the inspector, the show's loader
// and our own stored-member reader must neither crash nor read outside the
// bytes, a block that comes back must carry the CRC-32 its header states, and
// what our reader takes the library must give the same. Inputs are mutated
// by block and field, with their header CRCs made right (RarMutator.h).
#include "assets/Archive.h"
#include "assets/RarFormat.h"
#include "assets/StoredMemberReader.h"
#include "tests/assets/fuzz/RarMutator.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    return rarfuzz::mutate(data, size, maxSize, seed, LLVMFuzzerMutate);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* first, std::size_t firstSize,
                                                 const std::uint8_t* second, std::size_t secondSize, std::uint8_t* out,
                                                 std::size_t maxOutSize, unsigned int seed) {
    return rarfuzz::crossOver(first, firstSize, second, secondSize, out, maxOutSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rarfmt::Listing listing = rarfmt::listArchive(data, size);
    std::size_t asked = 0;
    for (const rarfmt::FileHeader& member : listing.members) {
        if (asked++ == 4) break;
        ArchiveBlock block = loadFromArchiveMemory(member.name.c_str(), data, size);
        ArchiveBlock stored =
            extractStoredMember(rarfmt::memorySource(data, size), size, member.name.c_str(), "archive", nullptr);
        if (stored.data != nullptr &&
            (block.data == nullptr || block.size != stored.size ||
             std::memcmp(block.data.get(), stored.data.get(), stored.size) != 0))
            __builtin_trap();
        if (block.data == nullptr) {
            if (block.size != 0) __builtin_trap();
            continue;
        }
        // The member that came back is the first of its name, which need not be this one.
        bool known = false;
        std::uint32_t crc = rarfmt::crc32Of(block.data.get(), block.size);
        for (const rarfmt::FileHeader& other : listing.members)
            known = known || (other.fileCrc == crc && other.unpSize == block.size);
        if (!known && listing.problem.empty()) __builtin_trap();
    }
    ArchiveBlock missing = loadFromArchiveMemory("texture_chat.raw", data, size);
    if (missing.data == nullptr && missing.size != 0) __builtin_trap();
    return 0;
}

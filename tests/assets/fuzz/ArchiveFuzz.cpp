// Any bytes as an archive: the walker of the inspector and the show's loader
// must neither crash nor read outside the bytes, and a block that comes back
// must carry the CRC-32 its header states.
#include "assets/Archive.h"
#include "assets/RarFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rarfmt::Listing listing = rarfmt::listArchive(data, size);
    std::size_t asked = 0;
    for (const rarfmt::FileHeader& member : listing.members) {
        if (asked++ == 4) break;
        ArchiveBlock block = loadFromArchiveMemory(member.name.c_str(), data, size);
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

// The fuzzers' custom mutators: what they read they write back unchanged,
// what they mutate keeps every checksum right, and they reach the fields
// behind the checksums (the large-size flag's 64-bit sizes, palettes,
// interlacing) often enough to matter.
#include "assets/Archive.h"
#include "tests/assets/AssetTestSupport.h"
#include "tests/assets/fuzz/PngMutator.h"
#include "tests/assets/fuzz/RarMutator.h"
#include "tools/inspector/Inspector.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using assettest::Bytes;

// libFuzzer's byte mutation stands in as one byte changed at random, one
// added or one removed.
std::minstd_rand byteRandom;

// Has the ByteMutator signature, so it can be passed wherever the mutators expect
// LLVMFuzzerMutate. When the draw says to add a byte but size has reached maxSize, it falls
// through and changes a byte instead.
std::size_t changeOneByte(std::uint8_t* data, std::size_t size, std::size_t maxSize) {
    const unsigned what = byteRandom() % 3;
    if (what == 1 && size < maxSize) {
        data[size] = static_cast<std::uint8_t>(byteRandom());
        return size + 1;
    }
    // Must come before the next two lines: with no bytes, size - 1 would wrap to a huge value and
    // the remainder below would divide by zero.
    if (size == 0) return 0;
    if (what == 2) return size - 1;
    // The XOR mask runs from 1 to 255 and is never 0, so the byte that is picked does change.
    data[byteRandom() % size] ^= static_cast<std::uint8_t>(1 + byteRandom() % 255);
    return size;
}

// Sorted because readdir gives no fixed order and the PNG mutation test picks its seeds by index;
// without the sort a run could differ between machines. A directory that cannot be opened gives an
// empty list.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> paths;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d))
            if (entry->d_name[0] != '.' && std::string(entry->d_name) != "README.md")
                paths.push_back(dir + "/" + entry->d_name);
        closedir(d);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every block where the mutator laid one carries a header CRC the walk takes.
void expectHeaderCrcsRight(const rarfuzz::Archive& archive, const Bytes& bytes) {
    const std::vector<std::uint64_t> starts = rarfuzz::blockStarts(archive);
    for (std::size_t i = 0; i < archive.blocks.size(); ++i) {
        const std::size_t headSize = archive.blocks[i].headSizeField();
        // A mutated HEAD_SIZE may be smaller than the base fields or reach past the end of the
        // bytes. Such a block has no whole header to check, so it is passed over.
        if (headSize < rarfmt::kBlockBaseSize || starts[i] + headSize > bytes.size()) continue;
        EXPECT_TRUE(rarfmt::headerCrcMatches(bytes.data() + starts[i], bytes.size() - starts[i])) << "block " << i;
    }
}

TEST(ArchiveMutator, ReadsAndWritesArchivesUnchanged) {
    for (const std::string& path : filesIn(VROK_FIXTURES_DIR)) {
        SCOPED_TRACE(path);
        const Bytes bytes = assettest::readBytes(path);
        rarfuzz::Archive archive;
        ASSERT_TRUE(rarfuzz::parse(bytes.data(), bytes.size(), archive));
        EXPECT_TRUE(archive.tail.empty());
        EXPECT_EQ(rarfuzz::toBytes(archive), bytes);
    }
}

TEST(ArchiveMutator, MutationsKeepHeaderCrcsRightAndReachTheSizes) {
    const Bytes seed = assettest::archiveOf({{"a.raw", {1, 2, 3}}, {"texture_chat.raw", {4, 5}}, {"c.raw", {6}}});
    byteRandom.seed(1);
    int damaged = 0, large = 0, beyondEnd = 0, wrapping = 0, loaded = 0;
    constexpr int kRounds = 4000;
    Bytes bytes = seed;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 8 == 0) bytes = seed;  // a short chain of mutations from the seed
        rarfuzz::Archive archive;
        ASSERT_TRUE(rarfuzz::parse(bytes.data(), bytes.size(), archive));
        // Seeded by the round number, while byteRandom and the archive bytes carry over from
        // earlier rounds. To replay one round, run the test from its start.
        fuzzmut::Random random(static_cast<unsigned>(round));
        rarfuzz::mutateArchive(archive, random, changeOneByte);
        bytes = rarfuzz::toBytes(archive);
        expectHeaderCrcsRight(archive, bytes);
        const rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
        // Compares the whole message, so this text has to change together with the one listArchive
        // gives. Otherwise the count would stay 0 and the upper limit below would hold without
        // testing anything.
        damaged += listing.problem == "damaged block header";
        for (const rarfmt::FileHeader& member : listing.members) {
            // Counts members, not rounds, so one archive can add more than one. A size above
            // 0xFFFFFFFF does not fit in 32 bits and so needs the large-size fields.
            large += (member.flags & rarfmt::kFileLarge) && member.packSize > 0xFFFFFFFFu;
            beyondEnd += member.truncated;
            // From 2^63 up the top bit is set: such a size is negative when read as a signed
            // 64-bit number, and the largest of them wrap when a position is added.
            wrapping += member.packSize >= (1ull << 63);
        }
        // Adds at most 1 a round: whether the loader still finds the second member of the seed.
        loaded += loadFromArchiveMemory("texture_chat.raw", bytes.data(), bytes.size()).data != nullptr;
    }
    // A plain byte mutation breaks a header CRC nearly every time; these
    // only where a lying HEAD_SIZE makes the walk read a header elsewhere.
    EXPECT_LT(damaged, kRounds / 10);
    // For 4000 rounds the limits are more than 80 large sizes, 80 truncated members, 40 sizes from
    // 2^63 up and 800 rounds that still load. They guard against a change of weights that makes
    // these cases rare.
    EXPECT_GT(large, kRounds / 50);
    EXPECT_GT(beyondEnd, kRounds / 50);
    EXPECT_GT(wrapping, kRounds / 100);
    EXPECT_GT(loaded, kRounds / 5);
}

TEST(ArchiveMutator, TheWholeMutatorStaysWithinItsRoom) {
    const Bytes seed = assettest::archiveOf({{"a.raw", Bytes(40, 1)}, {"b.raw", Bytes(3, 2)}});
    byteRandom.seed(2);
    int plain = 0;
    for (unsigned round = 0; round < 2000; ++round) {
        // Between 0 and 63 bytes of room to grow, so some rounds have none. The buffer is exactly
        // maxSize long, so a write past the limit leaves its storage, where a sanitizer can see
        // it.
        const std::size_t maxSize = seed.size() + round % 64;
        Bytes buffer(maxSize);
        std::copy(seed.begin(), seed.end(), buffer.begin());
        const std::size_t size = rarfuzz::mutate(buffer.data(), seed.size(), maxSize, round, changeOneByte);
        ASSERT_LE(size, maxSize);
        // Counts whatever problem the listing reports, not only a wrong CRC.
        plain += !rarfmt::listArchive(buffer.data(), size).problem.empty();

        Bytes out(maxSize);
        const std::size_t crossed =
            rarfuzz::crossOver(seed.data(), seed.size(), buffer.data(), size, out.data(), out.size(), round);
        ASSERT_LE(crossed, maxSize);
    }
    // Some stay plain byte mutations, their CRCs broken.
    EXPECT_GT(plain, 100);
}

TEST(PngMutator, ReadsAndWritesPngFilesUnchanged) {
    for (const std::string& path : filesIn(VROK_PNG_SEEDS_DIR)) {
        SCOPED_TRACE(path);
        const Bytes bytes = assettest::readBytes(path);
        pngfuzz::Png png;
        ASSERT_TRUE(pngfuzz::parse(bytes.data(), bytes.size(), png));
        // toBytes works out every length and CRC anew, so equal bytes also show that the seed's
        // own checksums were right.
        EXPECT_EQ(pngfuzz::toBytes(png), bytes);
        const Bytes rows = pngfuzz::inflateImageData(png);
        pngfuzz::Header header;
        ASSERT_TRUE(pngfuzz::readHeader(png, header));
        // The image data must fill the picture exactly. A 5 by 5 picture of 8-bit RGB needs 5 rows
        // of 1 + 15 bytes, 80 in all.
        EXPECT_EQ(rows.size(), pngfuzz::rowBytesFor(header));
    }
}

TEST(PngMutator, MutationsKeepChecksumsRightAndReachOtherPictures) {
    const std::vector<std::string> seeds = filesIn(VROK_PNG_SEEDS_DIR);
    ASSERT_FALSE(seeds.empty());
    byteRandom.seed(3);
    int checksumRefused = 0, decoded = 0, palette = 0, interlaced = 0, deep = 0;
    constexpr int kRounds = 3000;
    Bytes bytes;
    for (int round = 0; round < kRounds; ++round) {
        // Each seed in turn starts a chain of 8 rounds, so 3000 rounds make 375 chains.
        if (round % 8 == 0) bytes = assettest::readBytes(seeds[(round / 8) % seeds.size()]);
        pngfuzz::Png png;
        ASSERT_TRUE(pngfuzz::parse(bytes.data(), bytes.size(), png));
        fuzzmut::Random random(static_cast<unsigned>(round));
        pngfuzz::mutatePng(png, random, changeOneByte);
        bytes = pngfuzz::toBytes(png);
        inspector::RawImage raw;
        std::string error;
        if (!inspector::decodePng(bytes.data(), bytes.size(), raw, error)) {
            // Only a refusal whose message names the CRC counts. Pictures refused for another
            // reason are expected here and are just left out of the counts below.
            checksumRefused += error.find("CRC") != std::string::npos;
            continue;
        }
        ++decoded;
        pngfuzz::Header header;
        ASSERT_TRUE(pngfuzz::readHeader(png, header));
        palette += header.colourType == 3;
        interlaced += header.interlace == 1;
        deep += header.bitDepth == 16;
    }
    // Must be exactly 0, since toBytes writes a fresh CRC for each chunk. The lower limits after
    // it ask for more than 375 decoded pictures and more than 15 of each special kind.
    EXPECT_EQ(checksumRefused, 0);
    EXPECT_GT(decoded, kRounds / 8);
    EXPECT_GT(palette, kRounds / 200);
    EXPECT_GT(interlaced, kRounds / 200);
    EXPECT_GT(deep, kRounds / 200);
}

}  // namespace

/*
 * Loads members by name from RAR fixtures and from small archives built in memory, and compares
 * size, CRC or bytes with what is expected. The fixture table drives two tests: one sends each row
 * through the file and memory loaders, the other through the stored-member reader, which takes
 * only uncompressed members. A second table tries the name comparison in both directions. The
 * remaining tests cover which of several matching members is chosen, who owns a block, empty
 * members, and missing or null arguments. A refusal shows as a null data pointer, so that is
 * checked before a block's bytes are used.
 */
#include "assets/Archive.h"
#include "assets/StoredMemberReader.h"

#include "AssetTestSupport.h"
#include "tests/support/ParamName.h"

#include <zlib.h>

#include <cstring>

using namespace assettest;

namespace {

// zlib returns an unsigned long, which is 64 bits wide on some platforms, so the result is
// narrowed to compare with the 32-bit value in the table.
std::uint32_t crcOf(const ArchiveBlock& block) {
    return static_cast<std::uint32_t>(crc32(0L, block.data.get(), block.size));
}

struct FixtureRow {
    const char* archive;
    const char* request;
    std::uint32_t size;
    // As 0 marks a refusal, a member whose real CRC is 0, such as an empty one, cannot be listed
    // here as loadable.
    std::uint32_t crc;  // 0: refused
    bool stored;        // our own reader takes it (the others are compressed)
};

// Every member of the RAR fixtures. Refused: enciphered members, RAR 1.5
// compression, and RAR 2.9 compression (a later method than the show takes,
// although the library can unpack it).
const FixtureRow kFixtureRows[] = {
    {"test_v2.rar", "p0.bin", 16384, 0x10751aba, true},
    {"test_v2.rar", "p1.bin", 16384, 0x10751aba, false},
    {"test_v2.rar", "p2.bin", 16384, 0x10751aba, false},
    {"test_v2.rar", "p3.bin", 16384, 0x10751aba, false},
    {"test_v2.rar", "p4.bin", 16384, 0x10751aba, false},
    {"test_v2.rar", "p5.bin", 16384, 0x10751aba, false},
    {"test_v2.rar", "pMM.bin", 16384, 0x10751aba, false},
    {"test_v2solid5.rar", "p5.bin", 16384, 0x10751aba, false},
    {"test_v2solid5.rar", "p5_solid.bin", 16384, 0x10751aba, false},
    {"Rar2.rar", "exe_test.exe", 45056, 0xcfb109c8, false},
    {"Rar2.rar", "jpg\\test.jpg", 40372, 0x088814e3, false},
    {"Rar2.rar", "\xd1\x82\xd0\xb5\xd1\x81\xd1\x82.txt", 15498, 0x9bd160fa, false},
    {"rar2-unix-owner.rar", "file.txt", 4, 0x7e3265a8, false},
    {"rar202-comment-nopsw.rar", "file1.txt", 7, 0x7a197dba, true},
    {"rar202-comment-nopsw.rar", "FILE2.TXT", 7, 0x785fc3e3, true},
    {"seektest.rar", "stest2.txt", 2048, 0xc5b7e6a2, true},
    {"rar15-comment.rar", "FILE2.TXT", 8, 0x3c4306f7, true},
    {"rar202-comment-psw.rar", "FILE1.TXT", 0, 0, false},
    {"rar202-comment-psw.rar", "FILE2.TXT", 0, 0, false},
    {"seektest.rar", "stest1.txt", 0, 0, false},
    {"rar15-comment.rar", "FILE1.TXT", 0, 0, false},
    {"Rar2.rar", "exe", 0, 0, false},  // a folder is no member
};

class FixtureTable : public ::testing::TestWithParam<FixtureRow> {};

TEST_P(FixtureTable, FromFileAndMemoryGiveTheListedBytesOrNothing) {
    const FixtureRow& row = GetParam();
    const std::string path = fixture(row.archive);
    Bytes archive = readBytes(path);
    // Needed for the rows that expect a refusal: without it they would pass on a missing fixture,
    // since no archive gives no block either.
    ASSERT_FALSE(archive.empty()) << path;
    ArchiveBlock fromFile = loadFromArchive(row.request, path.c_str());
    ArchiveBlock fromMemory = loadFromArchiveMemory(row.request, archive.data(), archive.size());
    for (const ArchiveBlock* block : {&fromFile, &fromMemory}) {
        if (row.crc == 0) {
            EXPECT_EQ(block->data, nullptr);
            EXPECT_EQ(block->size, 0u);
        } else {
            // An ASSERT, because crcOf below would otherwise run on a null block.
            ASSERT_NE(block->data, nullptr);
            EXPECT_EQ(block->size, row.size);
            EXPECT_EQ(crcOf(*block), row.crc);
        }
    }
}

TEST_P(FixtureTable, OurOwnReaderTakesTheStoredMembersAndRefusesTheRest) {
    const FixtureRow& row = GetParam();
    const std::string path = fixture(row.archive);
    Bytes archive = readBytes(path);
    ASSERT_FALSE(archive.empty()) << path;
    std::string storedName;
    ArchiveBlock block =
        extractStoredMember(memorySource(archive), archive.size(), row.request, "archive", &storedName);
    // A compressed member loads in the other test and is refused here, so this branch goes by the
    // stored flag and not by the CRC.
    if (row.stored) {
        ASSERT_NE(block.data, nullptr);
        EXPECT_EQ(block.size, row.size);
        EXPECT_EQ(crcOf(block), row.crc);
        // The name reported is the one written in the archive, which may differ from the request
        // in case or separators, so the two are matched and not compared for equality.
        EXPECT_TRUE(memberNamesMatch(storedName.c_str(), row.request)) << storedName;
    } else {
        EXPECT_EQ(block.data, nullptr);
        // The damaged field is for a block that stood in the way of the requested member. An
        // unsupported method or an enciphered member is no such block, so the field stays empty.
        EXPECT_TRUE(block.damaged.empty()) << "a refused member is itself the damaged one: " << block.damaged;
    }
}

// Named by archive and member: "test_v2_p0_bin".
std::string fixtureCase(const ::testing::TestParamInfo<FixtureRow>& info) {
    std::string archive = info.param.archive;
    // Cuts from the last ".rar" to the end, so "Rar2.rar" gives "Rar2". Each archive in the table
    // must contain that ending in lower case: if rfind found nothing, erase would throw.
    archive.erase(archive.rfind(".rar"));
    return paramName(archive + "_" + info.param.request);
}

INSTANTIATE_TEST_SUITE_P(RarFixtures, FixtureTable, ::testing::ValuesIn(kFixtureRows), fixtureCase);

// The match column has to hold for both orders of a and b. A null name matches nothing, whereas
// two empty names do match.
struct NameRow {
    const char* name;
    const char* a;
    const char* b;
    bool match;
};

const NameRow kNameRows[] = {
    {"same", "texture_chat.raw", "texture_chat.raw", true},
    {"upper case", "TEXTURE_CHAT.RAW", "texture_chat.raw", true},
    {"mixed case", "texture_chat.raw", "Texture_Chat.Raw", true},
    {"backslash for underscore", "texture\\chat.raw", "texture_chat.raw", true},
    {"slash for underscore", "texture/chat.raw", "texture_chat.raw", true},
    {"slash for backslash", "texture/chat.raw", "texture\\chat.raw", true},
    {"slash and upper case", "texture_chat.raw", "TEXTURE/CHAT.RAW", true},
    {"shorter second", "texture_chat.raw", "texture_chat.ra", false},
    {"shorter first", "texture_chat.ra", "texture_chat.raw", false},
    {"hyphen is no separator", "texture-chat.raw", "texture_chat.raw", false},
    {"trailing space", "texture_chat.raw ", "texture_chat.raw", false},
    {"both empty", "", "", true},
    {"one empty", "a", "", false},
    {"null first", nullptr, "a", false},
    {"null second", "a", nullptr, false},
};

class NameTable : public ::testing::TestWithParam<NameRow> {};

TEST_P(NameTable, CaseAndSeparatorsAreIgnored) {
    const NameRow& row = GetParam();
    EXPECT_EQ(memberNamesMatch(row.a, row.b), row.match);
    // The swapped call catches a comparison that stops at the end of the shorter name on one side
    // only, or checks just one argument for null.
    EXPECT_EQ(memberNamesMatch(row.b, row.a), row.match);
}

INSTANTIATE_TEST_SUITE_P(Names, NameTable, ::testing::ValuesIn(kNameRows), NamedRow());

TEST(Archive, FirstMatchingMemberWins) {
    // The second member matches only after case and separator are ignored, while the third is an
    // exact match. The result must be "one", so archive order decides and an exact spelling gets
    // no preference.
    Bytes archive = archiveOf(
        {{"other.raw", bytesOf("zero")}, {"TEXTURE/Chat.raw", bytesOf("one")}, {"texture_chat.raw", bytesOf("two")}});
    ArchiveBlock block = loadFromArchiveMemory("texture_chat.raw", archive.data(), archive.size());
    ASSERT_NE(block.data, nullptr);
    EXPECT_EQ(std::string(block.data.get(), block.data.get() + block.size), "one");
}

TEST(Archive, TwoRequestsGiveTwoSeparateEqualBlocks) {
    std::string path = tempPath("two_requests.rar");
    writeBytes(path, archiveOf({{"tunnel.w", bytesOf("1 Mesh")}, {"b", bytesOf("b")}}));
    ArchiveBlock first = loadFromArchive("tunnel.w", path.c_str());
    ArchiveBlock second = loadFromArchive("tunnel.w", path.c_str());
    ASSERT_NE(first.data, nullptr);
    ASSERT_NE(second.data, nullptr);
    // Each request must get memory of its own. Were a block shared or cached, a caller changing or
    // freeing the first would affect the second.
    EXPECT_NE(first.data.get(), second.data.get());
    // "1 Mesh" is 6 bytes long. Both sizes are asserted first so that the memcmp below stays
    // inside the blocks.
    ASSERT_EQ(first.size, 6u);
    ASSERT_EQ(second.size, 6u);
    EXPECT_EQ(std::memcmp(first.data.get(), second.data.get(), 6), 0);
}

TEST(Archive, EmptyMemberGivesABlockOfSizeZero) {
    Bytes archive = archiveOf({{"empty.raw", {}}});
    ArchiveBlock block = loadFromArchiveMemory("empty.raw", archive.data(), archive.size());
    // The non-null pointer is what tells an empty member from a failure, because both have size 0.
    EXPECT_NE(block.data, nullptr);
    EXPECT_EQ(block.size, 0u);
}

TEST(Archive, MissingFilesAndNamesGiveNothing) {
    Bytes archive = archiveOf({{"a.raw", bytesOf("a")}});
    std::string path = tempPath("names.rar");
    writeBytes(path, archive);
    // The first call has a sound archive without that name. The next two have a path that does not
    // exist and one that is a directory, which must fail like any file that cannot be read.
    EXPECT_EQ(loadFromArchive("b.raw", path.c_str()).data, nullptr);
    EXPECT_EQ(loadFromArchive("a.raw", tempPath("no_such_file.rar").c_str()).data, nullptr);
    EXPECT_EQ(loadFromArchive("a.raw", ::testing::TempDir().c_str()).data, nullptr);
    EXPECT_EQ(loadFromArchive("a.raw", nullptr).data, nullptr);
    EXPECT_EQ(loadFromArchive(nullptr, path.c_str()).data, nullptr);
    // The length claims 10 bytes behind a null pointer, so the pointer has to be checked as well
    // as the length.
    EXPECT_EQ(loadFromArchiveMemory("a.raw", nullptr, 10).data, nullptr);
}

}  // namespace

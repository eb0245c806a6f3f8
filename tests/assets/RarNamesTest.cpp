// Member names as text: every reader gives a name back as UTF-8, whether the
// header stores it in the MS-DOS code page, as UTF-8 or in RAR's compact
// Unicode form; the writer stores any UTF-8 name so that it comes back as
// it went in, through the unpacking library and through our own reader.
#include "assets/Archive.h"
#include "assets/RarNames.h"
#include "assets/StoredMemberReader.h"

#include "AssetTestSupport.h"

using namespace assettest;

namespace {

TEST(RarNames, EachFormOfTheNameFieldReadsAsUtf8) {
    const struct {
        const char* what;
        std::string field;
        bool unicode;
        const char* name;
    } cases[] = {
        {"ASCII", "texture_chat.raw", false, "texture_chat.raw"},
        {"code page 437", "caf\x82.txt", false, "caf\xC3\xA9.txt"},
        {"UTF-8 bytes without the flag, as 437", "caf\xC3\xA9", false, "caf\xE2\x94\x9C\xE2\x8C\x90"},
        {"UTF-8 with the flag", "caf\xC3\xA9.txt", true, "caf\xC3\xA9.txt"},
        {"not UTF-8 with the flag, as 437", "caf\x82", true, "caf\xC3\xA9"},
        // "cafe.txt", then a high byte 0 and the commands 3 0 3 -: a run of
        // three from the 8-bit name, U+00E9, a run of four.
        {"compact Unicode", std::string("cafe.txt\0\x00\xCC\x01\xE9\x02", 14), true, "caf\xC3\xA9.txt"},
        {"compact Unicode cut short", std::string("cafe.txt\0\x00\xCC\x01", 12), true, "caf"},
        {"compact Unicode, 16-bit characters", std::string("??\0\x00\xA0\x42\x04\x35\x04", 9), true,
         "\xD1\x82\xD0\xB5"},
        {"compact Unicode with nothing after the zero, as 437", std::string("abc\0", 4), true, "abc"},
        {"a zero without the flag ends the name", std::string("abc\0def", 7), false, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* field = reinterpret_cast<const std::uint8_t*>(c.field.data());
        EXPECT_EQ(rarfmt::nameFromField(field, c.field.size(), c.unicode), c.name);
    }
}

TEST(RarNames, WellFormedUtf8) {
    const struct {
        const char* text;
        bool utf8;
    } cases[] = {
        {"plain", true},           {"caf\xC3\xA9", true},        {"\xE6\x97\xA5\xE6\x9C\xAC", true},
        {"\xF0\x9F\x8E\xB5", true}, {"caf\xE9", false},           {"\xC0\x80", false},  // overlong zero
        {"\xE0\x80\xAF", false},   {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xC3", false},           {"\xE6\x97", false},          {"\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rarfmt::isUtf8(c.text), c.utf8) << c.text;
}

// A real archive's compact Unicode name reads the same in both readers.
TEST(RarNames, ARealArchivesUnicodeNameReadsAsItWasStored) {
    const Bytes bytes = readBytes(fixture("Rar2.rar"));
    const rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
    ASSERT_EQ(listing.members.size(), 5u);
    const std::string test = "\xD1\x82\xD0\xB5\xD1\x81\xD1\x82.txt";  // in Cyrillic
    EXPECT_EQ(listing.members[4].name, test);
    std::string stored;
    const ArchiveBlock block = extractFromArchive(test.c_str(), fixture("Rar2.rar").c_str(), &stored);
    ASSERT_NE(block.data, nullptr);
    EXPECT_EQ(block.size, 15498u);
    EXPECT_EQ(stored, test);
}

// What the writer stores comes back as it went in, whatever the script.
TEST(RarNames, AUtf8NameComesBackAsItWentIn) {
    const std::string names[] = {"caf\xC3\xA9.txt", "\xD1\x82\xD0\xB5\xD1\x81\xD1\x82.txt",
                                 "\xE6\x97\xA5\xE6\x9C\xAC/\xE7\x94\xBB.raw", "song \xF0\x9F\x8E\xB5.xm", "plain.raw"};
    std::vector<rar::Member> members;
    for (const std::string& name : names) members.push_back({name, bytesOf(name)});
    const Bytes bytes = archiveOf(members);
    ASSERT_FALSE(bytes.empty());
    const std::string path = tempPath("names.rar");
    writeBytes(path, bytes);
    const rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
    ASSERT_EQ(listing.members.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        std::string name = names[i];
        SCOPED_TRACE(name);
        for (char& c : name) c = c == '/' ? '\\' : c;
        EXPECT_EQ(listing.members[i].name, name);
        EXPECT_EQ((listing.members[i].flags & rarfmt::kFileUnicodeName) != 0, !rarfmt::isAscii(name));
        std::string fromLibrary, fromOwnReader;
        EXPECT_NE(extractFromArchive(names[i].c_str(), path.c_str(), &fromLibrary).data, nullptr);
        EXPECT_NE(extractStoredMember(memorySource(bytes), bytes.size(), names[i].c_str(), "archive", &fromOwnReader)
                      .data,
                  nullptr);
        EXPECT_EQ(fromLibrary, names[i]);
        EXPECT_EQ(fromOwnReader, names[i]);
    }
}

TEST(RarNames, ANameThatIsNotUtf8IsNotStored) {
    EXPECT_NE(rar::storedNameProblem("caf\xE9.txt"), "");
    EXPECT_TRUE(archiveOf({{"caf\xE9.txt", bytesOf("x")}}).empty());
    EXPECT_EQ(rar::storedNameProblem("caf\xC3\xA9.txt"), "");
}

}  // namespace

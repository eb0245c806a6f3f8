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
        // A run copies the name field at the place reached: past the 8-bit
        // name, its zero, which ends the name (the character 'Z' after it
        // is not part of the name), or with a shift the coded bytes too.
        {"a run past the 8-bit name copies its zero", std::string("ab\0\x00\xC0\x01Z", 7), true, "ab"},
        {"a shifted run past the 8-bit name", std::string("ab\0\x04\xC0\x82\x00", 7), true,
         "\xD1\xA1\xD1\xA2\xD0\x80\xD0\x84"},
        {"a run copies bytes from 0x80 up as they are", std::string("\xE9t\xE9\0\x00\xC0\x01", 7), true,
         "\xC3\xA9t\xC3\xA9"},
        {"a Unicode form that gives no name leaves the 8-bit name, as 437", std::string("caf\x82\0\x00\x00\x00", 8),
         true, "caf\xC3\xA9"},
        {"a surrogate pair is one character", std::string("??\0\x00\xA0\x3C\xD8\xB5\xDF", 9), true,
         "\xF0\x9F\x8E\xB5"},
        {"a lone surrogate is the replacement character", std::string("?\0\x00\x80\x3C\xD8", 6), true,
         "\xEF\xBF\xBD"},
        {"control characters stay as they are", "a\x01\x7F", false, "a\x01\x7F"},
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

// Both readers take a member by its name as our walk decodes it. The
// unpacking library reads some names otherwise; an earlier member whose name
// it reads as the name asked for is not the one taken.
TEST(RarNames, BothReadersTakeTheMemberOfTheNameAsTheWalkReadsIt) {
    const struct {
        const char* what;
        std::string field;  // the first member's name field, with the Unicode flag
        bool unicode;
        std::string first;   // its name as the walk reads it
        std::string second;  // the name of the second member, which is asked
    } cases[] = {
        // The library copies a byte from 0x80 up without its high bit.
        {"a run of bytes from 0x80 up", std::string("\xE9.raw\0\x00\xC0\x03", 9), true, "\xC3\xA9.raw", "i.raw"},
        // The library gives each half of a pair the replacement character.
        {"a surrogate pair", std::string("??.raw\0\x00\xAC\x3C\xD8\xB5\xDF\x02", 14), true,
         "\xF0\x9F\x8E\xB5.raw", "\xEF\xBF\xBD\xEF\xBF\xBD.raw"},
        // The library reads the control characters as the code page's pictures.
        {"a control character", "\x01.raw", false, "\x01.raw", "\xE2\x98\xBA.raw"},
        // The library takes the 8-bit name's bytes as they are.
        {"nothing after the zero", std::string("\xC3\xA9.raw\0\x00", 8), true, "\xE2\x94\x9C\xE2\x8C\x90.raw",
         "\xC3\xA9.raw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = archiveOf({{"first.raw", bytesOf("first")}, {c.second, bytesOf("second")}});
        ASSERT_FALSE(bytes.empty());
        setNameField(bytes, 0, c.field, c.unicode);
        const rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
        ASSERT_EQ(listing.members.size(), 2u);
        ASSERT_TRUE(listing.problem.empty()) << listing.problem;
        EXPECT_EQ(listing.members[0].name, c.first);
        const std::string path = tempPath("names.rar");
        writeBytes(path, bytes);
        for (const std::string& asked : {c.first, c.second}) {
            const std::string expected = asked == c.first ? "first" : "second";
            std::string fromLibrary, fromOwnReader;
            const ArchiveBlock loaded = extractFromArchive(asked.c_str(), path.c_str(), &fromLibrary);
            const ArchiveBlock stored =
                extractStoredMember(memorySource(bytes), bytes.size(), asked.c_str(), "archive", &fromOwnReader);
            ASSERT_NE(loaded.data, nullptr) << asked;
            ASSERT_NE(stored.data, nullptr) << asked;
            EXPECT_EQ(std::string(loaded.data.get(), loaded.data.get() + loaded.size), expected);
            EXPECT_EQ(std::string(stored.data.get(), stored.data.get() + stored.size), expected);
            EXPECT_EQ(fromLibrary, asked);
            EXPECT_EQ(fromOwnReader, asked);
        }
    }
}

TEST(RarNames, ANameThatIsNotUtf8IsNotStored) {
    EXPECT_NE(rar::storedNameProblem("caf\xE9.txt"), "");
    EXPECT_TRUE(archiveOf({{"caf\xE9.txt", bytesOf("x")}}).empty());
    EXPECT_EQ(rar::storedNameProblem("caf\xC3\xA9.txt"), "");
}

}  // namespace

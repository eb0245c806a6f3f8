/*
 * Archives built in memory by the RAR writer are checked against four readers: a fixed byte
 * sequence, the rarfmt header listing, the unarr library and the show's own loadFromArchive. The
 * last three share one set of sample members, so names, sizes and contents are compared with the
 * same source. The closing test covers refusals, where the writer returns no bytes or false and
 * leaves no content at the path.
 */
#include "assets/Archive.h"

#include "tests/assets/AssetTestSupport.h"

#include <unarr.h>
#include <zlib.h>

#include <cstdio>

using namespace assettest;

namespace {

std::vector<rar::Member> sampleMembers() {
    // 70000 bytes is more than a 16-bit size can hold. The i / 251 term shifts the pattern as it
    // goes, since i * 7 alone would repeat after 256 bytes and could hide a misplaced block.
    Bytes big(70000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return {{"tunnel.w", bytesOf("1\nMesh\n")}, {"texture/chat.raw", big}, {"empty.raw", {}}, {"Z", bytesOf("z")}};
}

TEST(RarWriter, StartsWithTheMarkerAndTheArchiveHeaderRar20Writes) {
    Bytes bytes = rar::writeArchive({});
    // The archive header with no flags, as RAR writes it (its CRC included).
    const Bytes expected = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00, 0xCF, 0x90, 0x73,
                            0x00, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Comparing the whole output also shows that nothing follows the archive header when there are
    // no members.
    EXPECT_EQ(bytes, expected);
}

TEST(RarWriter, FileHeadersHoldWhatTheShowChecks) {
    std::vector<rar::Member> members = sampleMembers();
    Bytes bytes = rar::writeArchive(members);
    rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
    EXPECT_EQ(listing.problem, "");
    EXPECT_EQ(listing.archiveFlags, 0);
    ASSERT_EQ(listing.members.size(), members.size());
    // Headers store the folder separator as a backslash, though members are given with a slash.
    const char* storedNames[] = {"tunnel.w", "texture\\chat.raw", "empty.raw", "Z"};
    for (std::size_t i = 0; i < members.size(); ++i) {
        const rarfmt::FileHeader& h = listing.members[i];
        SCOPED_TRACE(h.name);
        EXPECT_EQ(h.name, storedNames[i]);
        EXPECT_EQ(h.flags, rarfmt::kLongBlock);
        EXPECT_EQ(h.unpVersion, 20);
        EXPECT_EQ(h.method, rarfmt::kMethodStored);
        EXPECT_EQ(h.hostOs, 2);
        // In the DOS layout the upper half is the date: (2000 - 1980) * 512 + 1 * 32 + 1 = 0x2821.
        // The lower half, the time, is 0.
        EXPECT_EQ(h.fileTime, 0x28210000u);  // 2000-01-01 00:00:00
        EXPECT_EQ(h.packSize, members[i].data.size());
        EXPECT_EQ(h.unpSize, members[i].data.size());
        // For the empty member the CRC is 0 and both sizes are 0.
        EXPECT_EQ(h.fileCrc, static_cast<std::uint32_t>(
                                 crc32(0L, members[i].data.data(), static_cast<uInt>(members[i].data.size()))));
        EXPECT_TRUE(rarfmt::headerCrcMatches(bytes.data() + h.offset, bytes.size() - h.offset));
        EXPECT_EQ(rarfmt::unpackRefusal(h), nullptr);
    }
    EXPECT_EQ(rar::writeArchive(members), bytes);  // deterministic
}

TEST(RarWriter, TheUnpackingLibraryReadsBackEveryByte) {
    std::vector<rar::Member> members = sampleMembers();
    Bytes bytes = rar::writeArchive(members);
    ar_stream* stream = ar_open_memory(bytes.data(), bytes.size());
    ar_archive* archive = ar_open_rar_archive(stream);
    ASSERT_NE(archive, nullptr);
    const char* names[] = {"tunnel.w", "texture/chat.raw", "empty.raw", "Z"};
    std::size_t count = 0;
    while (ar_parse_entry(archive)) {
        // Checked before names[count] is read, so an extra entry ends the test instead of running
        // past the array.
        ASSERT_LT(count, members.size());
        EXPECT_STREQ(ar_entry_get_name(archive), names[count]);
        Bytes out(ar_entry_get_size(archive));
        EXPECT_TRUE(ar_entry_uncompress(archive, out.data(), out.size()));
        EXPECT_EQ(out, members[count].data);
        ++count;
    }
    // ar_parse_entry returns false both at the end and on an error; this tells them apart.
    EXPECT_TRUE(ar_at_eof(archive));
    EXPECT_EQ(count, members.size());
    // The archive reads through the stream, so it is closed first.
    ar_close_archive(archive);
    ar_close(stream);
}

TEST(RarWriter, TheShowsLoaderReadsBackEveryMemberFromAFile) {
    std::vector<rar::Member> members = sampleMembers();
    std::string path = tempPath("written.rar");
    ASSERT_TRUE(rar::writeArchiveFile(path, members));
    // Requests differ from the stored names on purpose: case is ignored, and an underscore finds
    // the folder separator.
    const char* requests[] = {"TUNNEL.W", "texture_chat.raw", "empty.raw", "z"};
    for (std::size_t i = 0; i < members.size(); ++i) {
        ArchiveBlock block = loadFromArchive(requests[i], path.c_str());
        ASSERT_NE(block.data, nullptr) << requests[i];
        EXPECT_EQ(Bytes(block.data.get(), block.data.get() + block.size), members[i].data);
    }
}

TEST(RarWriter, RefusesWhatAHeaderCannotHold) {
    EXPECT_TRUE(rar::writeArchive({{"", bytesOf("x")}}).empty());
    // The 16-bit header size covers the name and the fixed fields, so a name of 65535 bytes cannot
    // fit.
    EXPECT_TRUE(rar::writeArchive({{std::string(0xFFFF, 'a'), bytesOf("x")}}).empty());
    EXPECT_FALSE(rar::writeArchiveFile(::testing::TempDir() + "no/such/folder/x.rar", {{"a", bytesOf("a")}}));
    std::string path = tempPath("refused.rar");
    // An old file is removed first, so bytes found below could only come from the refused write.
    std::remove(path.c_str());
    EXPECT_FALSE(rar::writeArchiveFile(path, {{"", bytesOf("x")}}));
    EXPECT_TRUE(readBytes(path).empty());
}

}  // namespace

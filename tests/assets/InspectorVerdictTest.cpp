// What vrok-assets list says of each member: what the show would say of
// it, for a table of damaged archives.
#include "AssetTestSupport.h"
#include "InspectorRun.h"

#include "assets/RarFormat.h"

#include <cstdio>
#include <functional>
#include <sstream>

using namespace assettest;

namespace {

// A member's header field patched (the header CRC sealed again).
void patchField(Bytes& archive, std::size_t member, std::size_t at, std::uint32_t value, int bytes) {
    // Writes the value with its low byte first, as RAR headers store numbers: 0x8004 in two bytes
    // becomes 04 80. The offset counts from the start of the member's header.
    patchMember(archive, member, [=](std::uint8_t* h) {
        for (int b = 0; b < bytes; ++b) h[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
    });
}

// The note at the end of `name`'s line in a listing, without its parentheses; "" for none.
std::string noteOf(const std::string& listing, const std::string& name) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // The space after the name keeps a longer name with the same beginning from matching. Case
        // counts, so a.raw and A.RAW are told apart.
        if (line.rfind(name + " ", 0) != 0) continue;
        const std::size_t open = line.find("  (");
        // Skips the two spaces and the parenthesis, and drops the closing one. For "b.raw
        // (enciphered)", open is 5 and the line has 19 characters, so 10 are taken from position
        // 8: "enciphered".
        return open == std::string::npos ? "" : line.substr(open + 3, line.size() - open - 4);
    }
    // Differs from the empty string, so a member missing from the listing cannot pass for one
    // without a note.
    return "(not listed)";
}

}  // namespace

TEST(Inspector, ListSaysWhatTheShowWouldSayOfEachMember) {
    const std::uint32_t abcCrc = rarfmt::crc32Of(bytesOf("abc").data(), 3);
    // Eight hex digits and the terminating zero.
    char abcHex[9];
    std::snprintf(abcHex, sizeof abcHex, "%08x", abcCrc);
    // The damage works on fixed offsets in the member's header: 3 for the flags, 11 for the
    // unpacked size, 16 for the CRC, 24 for the version and 25 for the method.
    const struct {
        const char* what;
        // Member 0 is a.raw with sound data in every row, there to show that damage to its
        // neighbour leaves it without a note.
        std::vector<rar::Member> members;
        // Null where the members themselves make the case, as with two equal names or a picture
        // that is too short.
        std::function<void(Bytes&)> damage;  // on member 1, unless it says
        const char* name;                    // the member whose note is read
        std::string note;
    } cases[] = {
        {"whole", {{"a.raw", bytesOf("x")}, {"b.raw", bytesOf("abc")}}, nullptr, "b.raw", ""},
        {"wrong crc", {{"a.raw", bytesOf("x")}, {"b.raw", bytesOf("abc")}},
         [](Bytes& a) { patchField(a, 1, 16, 0x12345678, 4); }, "b.raw",
         std::string("crc32 wrong: the data's is ") + abcHex},
        {"unpacked larger than stored", {{"a.raw", bytesOf("x")}, {"b.raw", bytesOf("abc")}},
         [](Bytes& a) { patchField(a, 1, 11, 5, 4); }, "b.raw", "sizes disagree: stored 3, unpacked 5"},
        {"unpacked smaller than stored", {{"a.raw", bytesOf("x")}, {"b.raw", bytesOf("abc")}},
         [](Bytes& a) { patchField(a, 1, 11, 2, 4); }, "b.raw", "sizes disagree: stored 3, unpacked 2"},
        {"unknown method", {{"a.raw", bytesOf("x")}, {"b.raw", bytesOf("abc")}},
         [](Bytes& a) { patchField(a, 1, 25, 0x40, 1); }, "b.raw", "unknown method"},
        {"a later method", {{"a.raw", bytesOf("x")}, {"b.raw", bytesOf("abc")}},
         [](Bytes& a) {
             // 0x33 is a method the format knows, unlike the 0x40 above; the version byte 29 set
             // next is what makes it another version's method.
             patchField(a, 1, 25, 0x33, 1);
             patchField(a, 1, 24, 29, 1);
         },
         "b.raw", "method of another RAR version"},
        {"enciphered", {{"a.raw", bytesOf("x")}, {"b.raw", bytesOf("abc")}},
         [](Bytes& a) { patchField(a, 1, 3, 0x8004, 2); }, "b.raw", "enciphered"},
        {"a second of one name", {{"a.raw", bytesOf("x")}, {"A.RAW", bytesOf("abc")}}, nullptr, "A.RAW",
         "hidden by an earlier member of this name"},
        {"the first of that name", {{"a.raw", bytesOf("x")}, {"A.RAW", bytesOf("abc")}}, nullptr, "a.raw", ""},
        {"a picture too short", {{"a.raw", bytesOf("x")}, {"texture\\chat.raw", Bytes(10, 7)}}, nullptr,
         "texture\\chat.raw", "short for the show: 10 of 786432 bytes"},
        {"a mesh the reader refuses", {{"a.raw", bytesOf("x")}, {"tunnel.w", bytesOf("1 Mesh")}}, nullptr, "tunnel.w",
         "mesh text: keyword VCount not found"},
        {"a mesh that reads", {{"a.raw", bytesOf("x")}, {"tunnel.w", bytesOf(squareMeshText("\n"))}}, nullptr, "tunnel.w", ""},
    };
    for (const auto& c : cases) {
        Bytes archive = archiveOf(c.members);
        // Calling an empty std::function throws, so rows without damage are passed over.
        if (c.damage) c.damage(archive);
        const std::string path = tempPath("verdict.rar");
        writeBytes(path, archive);
        const Result listed = run({"list", path});
        // Status 0 for the damaged rows too: a member's verdict is a note in the listing and does
        // not make list fail.
        EXPECT_EQ(listed.status, 0) << c.what << ": " << listed.err;
        EXPECT_EQ(noteOf(listed.out, c.name), c.note) << c.what << "\n" << listed.out;
        // Compared as a std::string, so that the text decides and not the pointer.
        EXPECT_EQ(noteOf(listed.out, "a.raw"), c.name == std::string("a.raw") ? c.note : "") << c.what;
    }
    // A compressed member whose unpacked bytes do not match its CRC.
    Bytes compressed = readBytes(fixture("test_v2.rar"));
    // Indexes count from 0. The packed data stays whole and just the expected CRC is changed, yet
    // the note names both causes, since a mismatch after unpacking does not tell which of the two
    // it was.
    patchField(compressed, 3, 16, 0x12345678, 4);  // p3.bin, method normal
    const std::string path = tempPath("verdict.rar");
    writeBytes(path, compressed);
    const Result listed = run({"list", path});
    EXPECT_EQ(noteOf(listed.out, "p3.bin"), "does not unpack: damaged data or wrong crc32") << listed.out;
    // The member before the patched one must stay without a note.
    EXPECT_EQ(noteOf(listed.out, "p2.bin"), "") << listed.out;
}

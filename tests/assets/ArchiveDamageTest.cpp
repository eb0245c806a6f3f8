// Every damaged or foreign input gives no block and size 0, from memory and
// from a file alike, and prints nothing.
#include "assets/Archive.h"
#include "assets/StoredMemberReader.h"

#include "AssetTestSupport.h"

#include <functional>

using namespace assettest;

namespace {

const Bytes kData = bytesOf("0123456789abcdef0123456789abcdef");

Bytes goodArchive() { return archiveOf({{"texture_chat.raw", kData}}); }

// The length must not exceed the archive's size, or resize would append zeros instead of cutting.
Bytes cutAt(std::size_t length) {
    Bytes bytes = goodArchive();
    bytes.resize(length);
    return bytes;
}

// The sixth data byte turns from '5' (0x35) into '4' (0x34). The headers stay as they were, so
// only the CRC over the member's data can give the change away.
Bytes flippedData() {
    Bytes bytes = goodArchive();
    bytes[dataOffset(bytes, 0) + 5] ^= 0x01;
    return bytes;
}

// The callback gets the start of the member's header and changes it by byte offset: flags at 3,
// packed size at 7, unpacked size at 11, data CRC at 16, version at 24 and method at 25. Numbers
// of several bytes are stored low byte first.
Bytes withMemberHeader(const std::function<void(std::uint8_t*)>& change) {
    Bytes bytes = goodArchive();
    patchMember(bytes, 0, change);
    return bytes;
}

// The compressed member p3.bin of a real archive, one byte of its packed data flipped.
Bytes flippedPackedData(std::size_t at) {
    Bytes bytes = readBytes(fixture("test_v2.rar"));
    // Without this, an unreadable fixture would leave no member 3 to look up and no byte to flip.
    if (bytes.empty()) return bytes;
    bytes[dataOffset(bytes, 3) + at] ^= 0x10;
    return bytes;
}

// Only the flag is set and the data stays in the clear, so a reader that overlooked the flag would
// find a matching CRC and hand out the block.
Bytes enciphered() {
    return withMemberHeader([](std::uint8_t* h) { h[3] |= rarfmt::kFileEnciphered; });
}

// The archive header cut to `headSize` bytes (or grown to it with zeros),
// `flags` added to its own, its CRC right.
Bytes archiveHeaderCut(Bytes bytes, std::uint8_t headSize, std::uint16_t flags = 0) {
    // The archive header follows the 7-byte marker and is normally 13 bytes long. Shortening drops
    // bytes from its end, so a headSize of 7 removes six of them; growing adds zeros there, three
    // for a headSize of 16. The member behind it moves along and stays whole.
    const auto at = static_cast<std::ptrdiff_t>(sizeof rarfmt::kMarker);
    if (headSize < 13) bytes.erase(bytes.begin() + at + headSize, bytes.begin() + at + 13);
    if (headSize > 13) bytes.insert(bytes.begin() + at + 13, headSize - 13, 0);
    // Taken only now, because the erase or insert above may move the bytes and leave an earlier
    // pointer dangling.
    std::uint8_t* header = bytes.data() + at;
    // The flags are stored low byte first, so 0x8000 sets the top bit of byte 4 and leaves byte 3
    // alone.
    header[3] |= static_cast<std::uint8_t>(flags), header[4] |= static_cast<std::uint8_t>(flags >> 8);
    header[5] = headSize, header[6] = 0;
    // Computed last, since the CRC covers the flags and the size just written. With a correct CRC,
    // the row tests the header's length or flags and not its checksum.
    const std::uint16_t crc = rarfmt::headerCrc(header, headSize);
    header[0] = static_cast<std::uint8_t>(crc), header[1] = static_cast<std::uint8_t>(crc >> 8);
    return bytes;
}

// The archive header says the headers after it are enciphered, its CRC right.
Bytes headersEnciphered(Bytes bytes) {
    std::uint8_t* header = bytes.data() + sizeof rarfmt::kMarker;
    header[3] |= rarfmt::kArchiveHeadersEnciphered;
    // The length comes from the header's own size field, low byte first, so this also works on a
    // header that is not 13 bytes long.
    const std::uint16_t crc = rarfmt::headerCrc(header, header[5] | (header[6] << 8));
    header[0] = static_cast<std::uint8_t>(crc), header[1] = static_cast<std::uint8_t>(crc >> 8);
    return bytes;
}

// A plain function pointer takes both the named functions and the lambdas without captures. It
// also puts off building the archive until the row's test runs.
struct DamageRow {
    // Also the source of the test's name, so two rows must still differ once their spaces and
    // punctuation have become underscores.
    const char* what;
    Bytes (*make)();
    const char* request;
};

// The cuts follow the layout: 7 bytes are the bare marker, 12 end five bytes into the archive
// header, and 30 end ten bytes into the member header, which starts at 7 + 13 = 20. In "size
// larger than data" the unpacked size of 32 becomes 0x7F0000FF, about 2.1 billion bytes, which
// must end in a refusal.
const DamageRow kDamageRows[] = {
    {"empty file", [] { return Bytes(); }, "texture_chat.raw"},
    {"no archive", [] { return bytesOf("This is a plain text file, no archive at all."); }, "texture_chat.raw"},
    {"marker only", [] { return cutAt(7); }, "texture_chat.raw"},
    {"cut in archive header", [] { return cutAt(12); }, "texture_chat.raw"},
    {"cut in file header", [] { return cutAt(30); }, "texture_chat.raw"},
    {"cut in member data", [] { return cutAt(goodArchive().size() - 3); }, "texture_chat.raw"},
    {"RAR 5 signature",
     [] {
         return Bytes{0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x01, 0x00, 0x33, 0x92, 0xB5, 0xE5,
                      0x0A, 0x01, 0x05, 0x06, 0x00, 0x05, 0x01, 0x01, 0x80, 0x80, 0x00};
     },
     "texture_chat.raw"},
    {"stored byte flipped", flippedData, "texture_chat.raw"},
    {"wrong stored CRC", [] { return withMemberHeader([](std::uint8_t* h) { h[16] ^= 0xFF; }); }, "texture_chat.raw"},
    {"wrong header CRC",
     [] {
         Bytes bytes = goodArchive();
         // This turns the final 'w' into 'W'. Names are compared without regard to case, so the
         // member would still match the request, and only the header's CRC can refuse it.
         bytes[dataOffset(bytes, 0) - 1] ^= 0x20;  // a letter of the stored name, CRC left as it was
         return bytes;
     },
     "texture_chat.raw"},
    {"enciphered member", enciphered, "texture_chat.raw"},
    {"headers enciphered", [] { return headersEnciphered(goodArchive()); }, "texture_chat.raw"},
    {"headers enciphered, then a plain archive header",
     [] {
         const Bytes plain = goodArchive();
         Bytes bytes = headersEnciphered(plain);
         const auto header = plain.begin() + static_cast<std::ptrdiff_t>(sizeof rarfmt::kMarker);
         // The unflagged header goes in at 7 + 13 = 20, right behind the flagged one. It must not
         // cancel what the first header said. The bytes come from a separate copy because a vector
         // cannot insert a range of its own elements.
         bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(sizeof rarfmt::kMarker + 13), header, header + 13);
         return bytes;
     },
     "texture_chat.raw"},
    {"archive header of 7 bytes", [] { return archiveHeaderCut(goodArchive(), 7); }, "texture_chat.raw"},
    {"archive header of 12 bytes", [] { return archiveHeaderCut(goodArchive(), 12); }, "texture_chat.raw"},
    {"long archive header without ADD_SIZE", [] { return archiveHeaderCut(goodArchive(), 16, 0x8000); },
     "texture_chat.raw"},
    {"archive header without its encryption version", [] { return archiveHeaderCut(goodArchive(), 13, 0x0200); },
     "texture_chat.raw"},
    {"split member", [] { return withMemberHeader([](std::uint8_t* h) { h[3] |= rarfmt::kFileSplitAfter; }); },
     "texture_chat.raw"},
    {"RAR 1.5 method", [] { return withMemberHeader([](std::uint8_t* h) { h[24] = 15, h[25] = 0x33; }); },
     "texture_chat.raw"},
    {"unknown method", [] { return withMemberHeader([](std::uint8_t* h) { h[25] = 0x40; }); }, "texture_chat.raw"},
    {"size larger than data", [] { return withMemberHeader([](std::uint8_t* h) { h[11] = 0xFF, h[14] = 0x7F; }); },
     "texture_chat.raw"},
    {"packed byte flipped early", [] { return flippedPackedData(40); }, "p3.bin"},
    {"packed byte flipped late", [] { return flippedPackedData(8000); }, "p3.bin"},
};

class DamageTable : public ::testing::TestWithParam<DamageRow> {};

TEST_P(DamageTable, GivesNoBlockSilently) {
    const DamageRow& row = GetParam();
    Bytes bytes = row.make();
    std::string path = tempPath("damage.rar");
    writeBytes(path, bytes);
    ::testing::internal::CaptureStderr();
    // The same bytes go through the loader from memory, the loader from a file and the
    // stored-member reader, so a check that one of them lacks shows up here. The captured stderr
    // spans all three calls.
    ArchiveBlock fromMemory = loadFromArchiveMemory(row.request, bytes.data(), bytes.size());
    ArchiveBlock fromFile = loadFromArchive(row.request, path.c_str());
    ArchiveBlock byOwnReader = extractStoredMember(memorySource(bytes), bytes.size(), row.request, "archive", nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Both fields are checked, because a null block that kept a size would mislead a caller who
    // looks at the size alone.
    for (const ArchiveBlock* block : {&fromMemory, &fromFile, &byOwnReader}) {
        EXPECT_EQ(block->data, nullptr);
        EXPECT_EQ(block->size, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(BadInput, DamageTable, ::testing::ValuesIn(kDamageRows),
                         [](const ::testing::TestParamInfo<DamageRow>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "RAR 5 signature" becomes "RAR_5_signature". The cast to unsigned
                             // char is needed because isalnum is undefined for negative values.
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(ArchiveDamage, EveryCutOfAnArchiveGivesNothingOrTheWholeMember) {
    Bytes whole = goodArchive();
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        // Only the length shrinks while the buffer stays whole. The bytes past the cut are still
        // in memory, so a reader that ran beyond its length would find good data and wrongly
        // return the member. The full length, tried last, shows that the archive itself loads.
        ArchiveBlock block = loadFromArchiveMemory("texture_chat.raw", whole.data(), length);
        if (length < whole.size()) {
            EXPECT_EQ(block.data, nullptr) << length;
        } else {
            ASSERT_NE(block.data, nullptr);
            EXPECT_EQ(Bytes(block.data.get(), block.data.get() + block.size), kData);
        }
    }
}

TEST(ArchiveDamage, AnUndamagedMemberAfterAnEncipheredOneStillLoads) {
    Bytes bytes = archiveOf({{"secret.raw", kData}, {"plain.raw", kData}});
    // The reader has to refuse this member yet still use its sizes to step over it, or plain.raw
    // would be out of reach.
    patchMember(bytes, 0, [](std::uint8_t* h) { h[3] |= rarfmt::kFileEnciphered; });
    EXPECT_EQ(loadFromArchiveMemory("secret.raw", bytes.data(), bytes.size()).data, nullptr);
    EXPECT_NE(loadFromArchiveMemory("plain.raw", bytes.data(), bytes.size()).data, nullptr);
}

// An end-of-archive block ends the archive for every reader: a member
// written after it is not one.
TEST(ArchiveDamage, NothingAfterTheEndOfArchiveBlockIsAMember) {
    Bytes bytes = archiveOf({{"a.raw", kData}});
    // A bare 7-byte block: two bytes of CRC, the type, two of flags and two of size. The CRC is
    // filled in below, once the other fields are fixed.
    Bytes end = {0, 0, rarfmt::kEndBlock, 0x00, 0x40, 7, 0};
    const std::uint16_t crc = rarfmt::headerCrc(end.data(), end.size());
    end[0] = static_cast<std::uint8_t>(crc & 0xFF), end[1] = static_cast<std::uint8_t>(crc >> 8);
    bytes.insert(bytes.end(), end.begin(), end.end());
    const Bytes after = archiveOf({{"b.raw", kData}});
    const auto firstMember =
        static_cast<std::ptrdiff_t>(rarfmt::listArchive(after.data(), after.size()).members[0].offset);
    // The marker and archive header of the second archive are left out, so b.raw is a well-formed
    // member directly behind the end block. Nothing but that block can be the reason it is not
    // found.
    bytes.insert(bytes.end(), after.begin() + firstMember, after.end());

    const rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
    // Reaching the end block is a normal finish, so the extra bytes behind it are not reported as
    // damage.
    EXPECT_EQ(listing.problem, "");
    ASSERT_EQ(listing.members.size(), 1u);
    EXPECT_EQ(listing.members[0].name, "a.raw");
    for (const char* name : {"a.raw", "b.raw"}) {
        const bool member = std::string(name) == "a.raw";
        EXPECT_EQ(loadFromArchiveMemory(name, bytes.data(), bytes.size()).data != nullptr, member) << name;
        EXPECT_EQ(extractStoredMember(memorySource(bytes), bytes.size(), name, "archive", nullptr).data != nullptr,
                  member)
            << name;
    }
}

// What the show's loader, our own stored-member reader, the inspector's
// listing and its check say of one damaged archive agree, and a failure
// names the damaged block rather than the member asked for after it.
TEST(ArchiveDamage, LoaderListingAndCheckAgreeAndNameTheDamage) {
    const Bytes three = archiveOf({{"a.raw", kData}, {"b.raw", kData}, {"c.raw", kData}});
    const struct {
        const char* what;
        std::function<void(Bytes&)> spoil;
        bool loads[3];           // a.raw, b.raw, c.raw
        const char* damaged[3];  // what each failure names; "" for the member itself, "*" for the archive
    } cases[] = {
        {"huge packed size of b",
         [](Bytes& b) {
             // Sets the packed size to 0xFFFFFF00, far past the end of the archive. The header
             // itself can be read, so asking for b finds b damaged and names nothing else, while
             // asking for c fails on the way and names b.raw.
             patchMember(b, 1, [](std::uint8_t* h) { h[7] = 0x00, h[8] = 0xFF, h[9] = 0xFF, h[10] = 0xFF; });
         },
         {true, false, false},
         {"", "", "b.raw"}},
        {"header CRC of b",
         [](Bytes& b) { b[rarfmt::listArchive(b.data(), b.size()).members[1].offset] ^= 0x01; },
         {true, false, false},
         {"", "b.raw", "b.raw"}},
        {"archive header CRC", [](Bytes& b) { b[7] ^= 0x01; }, {false, false, false}, {"*", "*", "*"}},
        {"archive header of another type", [](Bytes& b) { b[9] ^= 0x08; }, {false, false, false}, {"*", "*", "*"}},
        {"archive header cut short",
         [](Bytes& b) { b = archiveHeaderCut(b, 9); },
         {false, false, false},
         {"*", "*", "*"}},
        {"an archive header before c enciphers what follows",
         [](Bytes& b) {
             // The flagged header is copied from a changed duplicate and put in front of c only.
             // It governs what comes after it, so a and b still load, and the failure of c is put
             // down to the archive instead of to a member.
             const Bytes header = headersEnciphered(b);
             const auto at = static_cast<std::ptrdiff_t>(rarfmt::listArchive(b.data(), b.size()).members[2].offset);
             const auto from = header.begin() + static_cast<std::ptrdiff_t>(sizeof rarfmt::kMarker);
             b.insert(b.begin() + at, from, from + 13);
         },
         {true, true, false},
         {"", "", "*"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = three;
        // Works on a fresh copy of the three-member archive, so no row sees another row's damage.
        c.spoil(bytes);
        const std::string path = tempPath("agree.rar");
        writeBytes(path, bytes);
        const rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
        EXPECT_FALSE(listing.problem.empty()) << "the listing must refuse what the loader refuses";
        const char* names[] = {"a.raw", "b.raw", "c.raw"};
        for (int m = 0; m < 3; ++m) {
            // The stored-member reader gets the path as its archive label, so that both readers
            // should give the same text when the archive as a whole is at fault.
            const ArchiveBlock blocks[] = {
                loadFromArchive(names[m], path.c_str()),
                extractStoredMember(memorySource(bytes), bytes.size(), names[m], path.c_str(), nullptr)};
            for (const ArchiveBlock& block : blocks) {
                EXPECT_EQ(block.data != nullptr, c.loads[m]) << names[m];
                // For a block that loaded, the name of the damaged part is not checked.
                if (c.loads[m]) continue;
                const std::string expected = std::string(c.damaged[m]) == "*" ? path : c.damaged[m];
                EXPECT_EQ(block.damaged, expected) << names[m];
            }
        }
    }
}

// A 64-bit packed size that would carry the position past the end, or wrap
// it back onto the member itself or to the start, ends the walk at that
// member for every reader: it is listed once, and nothing after it loads.
TEST(ArchiveDamage, APackedSizeThatWrapsThePositionEndsTheWalk) {
    const Bytes three = archiveOf({{"a.raw", kData}, {"b.raw", kData}, {"c.raw", kData}});
    const rarfmt::Listing sound = rarfmt::listArchive(three.data(), three.size());
    ASSERT_EQ(sound.members.size(), 3u);
    const std::uint64_t b = sound.members[1].offset;
    // setLargeSizes puts the high halves of the packed and the unpacked size into b's header, four
    // bytes each. The header grows by 8, and so does the whole archive, which is why the last row
    // below adds 8 to its size.
    const std::uint64_t headSize = sound.members[1].headSize + 8;  // with the two high words
    const struct {
        const char* what;
        // The next position is b + headSize + packSize, modulo 2^64. With b at 100 and a header of
        // 50, a packed size of 2^64 - 50 leads back to 100, and 2^64 - 150 leads to 0. Taking the
        // distance from a to b off as well, instead of b, lands on a.
        std::uint64_t packSize;
    } cases[] = {
        {"back onto b itself", 0 - headSize},
        {"back to the start", 0 - headSize - b},
        {"back onto a", 0 - headSize - (b - sound.members[0].offset)},
        {"half the range", 1ull << 63},
        {"all bits", ~0ull},
        {"one past the end", three.size() + 8 - b - headSize + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = three;
        // The unpacked size stays true, so the packed size is the only thing wrong with b.
        setLargeSizes(bytes, 1, c.packSize, kData.size());
        // A walk that goes round in circles is cut short here rather than
        // left to run the machine out of memory.
        int reads = 0;
        const rarfmt::BlockSource source = [&](std::uint64_t offset, std::uint8_t* out, std::size_t count) {
            // Serves the first 999 reads and fails from the 1000th on, far more than three members
            // need.
            return ++reads < 1000 && rarfmt::memorySource(bytes.data(), bytes.size())(offset, out, count);
        };
        const rarfmt::Listing listing = rarfmt::listArchive(source, bytes.size());
        EXPECT_EQ(listing.problem, "truncated member data");
        // These are a and b; c must not appear. It has to be an ASSERT, as members[1] is read
        // next.
        ASSERT_EQ(listing.members.size(), 2u);
        EXPECT_TRUE(listing.members[1].truncated);
        EXPECT_EQ(listing.problemMember, "b.raw");

        const std::string path = tempPath("wrap.rar");
        writeBytes(path, bytes);
        for (const char* name : {"a.raw", "b.raw", "c.raw"}) {
            const bool loads = std::string(name) == "a.raw";
            EXPECT_EQ(loadFromArchive(name, path.c_str()).data != nullptr, loads) << name;
            EXPECT_EQ(loadFromArchiveMemory(name, bytes.data(), bytes.size()).data != nullptr, loads) << name;
            EXPECT_EQ(extractStoredMember(memorySource(bytes), bytes.size(), name, "archive", nullptr).data != nullptr,
                      loads)
                << name;
        }
    }
}

}  // namespace

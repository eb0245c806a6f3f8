// Writes the seed inputs of the archive and PNG fuzzers that the build makes:
// archives with every flag and block type the readers tell apart (the
// large-size flag among them), and PNG files of every colour type, depth,
// interlacing and the ancillary chunks. The small seeds kept in seeds/
// and the RAR fixtures are read beside them.
//   fuzz_seeds ARCHIVE_DIR PNG_DIR
#include "tests/assets/fuzz/PngChunks.h"
#include "tests/assets/fuzz/RarBlocks.h"

#include "assets/RarFormat.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using fuzzmut::Bytes;
using rarfuzz::Block;
using rarfuzz::storedMember;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Block withFlags(Block block, std::uint16_t flags) {
    block.setFlags(static_cast<std::uint16_t>(block.flags() | flags));
    return block;
}

// A member whose data is not stored but packed by `method` (the bytes are
// no real packed data).
Block packedMember(const std::string& name, std::uint8_t method, std::uint8_t version) {
    Block block = storedMember(name, text("not really packed"));
    block.head[rarfuzz::kMethodAt] = method;
    block.head[rarfuzz::kUnpVersionAt] = version;
    fuzzmut::putLe(&block.head[rarfuzz::kUnpSizeAt], 4096, 4);
    return block;
}

// A member with the large-size flag and 64-bit sizes.
Block largeMember(const std::string& name, const Bytes& data, std::uint64_t unpSize) {
    Block block = storedMember(name, data);
    block.setLarge(true);
    block.setSize64(rarfuzz::kUnpSizeAt, unpSize, true);
    return block;
}

// A member with bytes after its name that its flags announce.
Block withTrailer(Block block, std::uint16_t flags, const Bytes& trailer) {
    block = withFlags(std::move(block), flags);
    const std::size_t end = block.head.size();
    block.resizeHead(end, static_cast<long>(trailer.size()));
    std::copy(trailer.begin(), trailer.end(), block.head.begin() + static_cast<std::ptrdiff_t>(end));
    return block;
}

std::vector<std::pair<std::string, rarfuzz::Archive>> archiveSeeds() {
    using rarfuzz::archiveOf;
    using rarfuzz::otherBlock;
    const Bytes abc = text("abc");
    const Block a = storedMember("a.raw", abc);
    Block folder = withFlags(storedMember("dir", {}), rarfmt::kFileDictionaryMask);
    fuzzmut::putLe(&folder.head[28], 0x10, 4);
    // "caf\xC3\xA9" in the compact Unicode form: the 8-bit "cafe", a zero, the
    // high byte 0 and the commands 3 0: a run of three from the 8-bit name, U+00E9.
    Block unicode = withFlags(storedMember("cafe", abc), rarfmt::kFileUnicodeName);
    unicode.setName({'c', 'a', 'f', 'e', 0, 0x00, 0xC0, 0x01, 0xE9});
    return {
        {"large.rar", archiveOf(0, {largeMember("texture_chat.raw", abc, abc.size()), a})},
        {"large-4gib.rar", archiveOf(0, {largeMember("big.raw", abc, (1ull << 32) + 3), a})},
        {"unicode.rar", archiveOf(0, {unicode, a})},
        {"salt-times.rar",
         archiveOf(0, {withTrailer(storedMember("salt.raw", abc), 0x0400, Bytes(8, 0x5A)),
                       withTrailer(storedMember("times.raw", abc), 0x1000, {0x00, 0xB0, 1, 2, 3}), a})},
        {"folder.rar", archiveOf(0, {folder, storedMember("dir\\a.raw", abc)})},
        {"volume.rar", archiveOf(0x0101, {withFlags(storedMember("a.raw", abc), rarfmt::kFileSplitAfter)})},
        {"split-before.rar", archiveOf(0x0001, {withFlags(storedMember("a.raw", abc), rarfmt::kFileSplitBefore)})},
        {"enciphered.rar", archiveOf(0, {withFlags(packedMember("a.raw", 0x33, 20), rarfmt::kFileEnciphered), a})},
        {"solid.rar",
         archiveOf(rarfmt::kArchiveSolid,
                   {packedMember("a.raw", 0x33, 20), withFlags(packedMember("b.raw", 0x33, 20), rarfmt::kFileSolid)})},
        {"methods.rar",
         archiveOf(0, {packedMember("m1", 0x31, 15), packedMember("m2", 0x32, 20), packedMember("m3", 0x33, 26),
                       packedMember("m4", 0x34, 29), packedMember("m5", 0x35, 36), packedMember("m6", 0x36, 20)})},
        {"blocks.rar",
         archiveOf(0, {otherBlock(0x75, 0, 13, {}), otherBlock(0x76, rarfmt::kLongBlock, 11, abc),
                       otherBlock(0x77, rarfmt::kLongBlock, 11, abc), a,
                       otherBlock(0x78, rarfmt::kLongBlock, 11, Bytes(16, 7)), otherBlock(0x79, 0, 15, {}),
                       otherBlock(0x7A, rarfmt::kLongBlock, 16, abc), otherBlock(rarfmt::kEndBlock, 0x4000, 7, {}),
                       storedMember("after-end.raw", abc)})},
        {"names.rar", archiveOf(0, {a, storedMember("a.raw", text("other")), storedMember("A.RAW", abc),
                                    storedMember("dir/a.raw", abc), storedMember(std::string(255, 'n'), abc),
                                    storedMember("empty.raw", {})})},
        {"header-only.rar", archiveOf(0, {})},
        {"locked.rar", archiveOf(0x0004 | 0x0020 | 0x0040, {a, otherBlock(rarfmt::kEndBlock, 0, 7, {})})},
        {"headers-enciphered.rar", archiveOf(rarfmt::kArchiveHeadersEnciphered, {a})},
    };
}

// Filtered rows of an image: each row's filter type in turn and some
// pixels; an interlaced image's are all zero (filter none, black).
Bytes rowsOf(const pngfuzz::Header& header) {
    Bytes rows(pngfuzz::rowBytesFor(header), 0);
    if (header.interlace != 0) return rows;
    const std::size_t stride = rows.size() / header.height;
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<std::uint8_t>(i % stride == 0 ? (i / stride) % 5 : i * 37);
    return rows;
}

std::vector<std::pair<std::string, pngfuzz::Png>> pngSeeds() {
    using pngfuzz::Chunk;
    using pngfuzz::Header;
    using pngfuzz::pngOf;
    const auto png = [](const Header& header, const std::vector<Chunk>& extra, std::size_t pieces = 1) {
        return pngOf(header, extra, rowsOf(header), pieces);
    };
    Bytes iccp = text("icc");
    iccp.insert(iccp.end(), {0, 0, 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});  // an empty profile
    return {
        {"palette2.png", png({4, 4, 2, 3}, {{"PLTE", Bytes(12, 0x80)}, {"tRNS", {0, 0x80}}, {"hIST", Bytes(8, 1)}})},
        {"palette8.png", png({3, 3, 8, 3}, {{"PLTE", Bytes(3 * 256, 0x40)}, {"bKGD", {5}}})},
        {"rgba16.png", png({2, 2, 16, 6}, {})},
        {"grey1-interlaced.png", png({9, 9, 1, 0, 0, 0, 1}, {})},
        {"rgb8-interlaced.png", png({5, 5, 8, 2, 0, 0, 1}, {})},
        {"grey-alpha-chunks.png", png({3, 3, 8, 4}, {{"gAMA", {0, 0, 0xB1, 0x8F}},
                                                     {"cHRM", Bytes(32, 1)},
                                                     {"sRGB", {0}},
                                                     {"sBIT", {5, 5}},
                                                     {"bKGD", {0, 9}},
                                                     {"pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1}},
                                                     {"tIME", {0x07, 0xD0, 1, 1, 0, 0, 0}},
                                                     {"tEXt", text(std::string("Title\0words", 11))},
                                                     {"vrOk", text("private")}})},
        {"rgb-split-iccp.png", png({5, 5, 8, 2}, {{"iCCP", iccp}}, 3)},
        {"grey16-trns.png", png({3, 3, 16, 0}, {{"tRNS", {0, 7}}})},
        {"rgb-trns.png", png({2, 2, 8, 2}, {{"tRNS", {0, 1, 0, 2, 0, 3}}})},
        {"grey4-oblong.png", png({6, 2, 4, 0}, {})},
    };
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out) return true;
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds ARCHIVE_DIR PNG_DIR\n");
        return 2;
    }
    for (const auto& [name, archive] : archiveSeeds())
        if (!writeFile(std::string(argv[1]) + "/" + name, rarfuzz::toBytes(archive))) return 1;
    for (const auto& [name, png] : pngSeeds())
        if (!writeFile(std::string(argv[2]) + "/" + name, pngfuzz::toBytes(png))) return 1;
    return 0;
}

// Changing content with the inspector: replace rewrites one member and keeps
// every other byte for byte and in its place (a PNG for a raw image turned
// into its texels), extract --all writes every member, shot2png turns a
// screenshot the right way up.
#include "tools/inspector/Inspector.h"

#include "AssetTestSupport.h"
#include "InspectorRun.h"

#include "assets/Archive.h"
#include "assets/RarFormat.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <sstream>

using namespace assettest;

namespace {

// Each member's header and data as they lie in the archive.
std::vector<Bytes> memberBlocks(const Bytes& archive) {
    // The blocks are in the archive's own order, so block `i` of one archive can be set against
    // block `i` of another even where the offsets differ.
    const rarfmt::Listing listing = rarfmt::listArchive(archive.data(), archive.size());
    std::vector<Bytes> blocks;
    for (const rarfmt::FileHeader& member : listing.members) {
        const auto at = archive.begin() + static_cast<std::ptrdiff_t>(member.offset);
        // `offset` is where the member's header starts, and `packSize` counts the data as packed.
        // A block is therefore compared without unpacking anything, its header CRC included.
        blocks.emplace_back(at, at + static_cast<std::ptrdiff_t>(member.headSize + member.packSize));
    }
    return blocks;
}

// Reads through the loader, so the name is matched as the loader matches it. A member that does
// not load comes back as empty Bytes; callers therefore expect content that is not empty, or a
// failed load would pass.
Bytes member(const Bytes& archive, const char* name) {
    const ArchiveBlock block = loadFromArchiveMemory(name, archive.data(), archive.size());
    return block.data == nullptr ? Bytes{} : Bytes(block.data.get(), block.data.get() + block.size);
}

// A PNG of `edge` a side, RGB or RGBA, top row first.
std::string writeTestPng(const std::string& name, int edge, bool alpha, const Bytes& pixels) {
    png_image image;
    // libpng's simplified API needs the struct zeroed and `version` set before any call; the write
    // then takes width, height and format from it.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(edge);
    image.height = static_cast<png_uint_32>(edge);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const std::string path = tempPath(name);
    // The row stride of 0 means rows packed without padding, so `pixels` must hold edge * edge * 3
    // bytes, or * 4 with alpha. A failed write fails the test here, but the path is still
    // returned.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
    return path;
}

Bytes pattern(std::size_t size, int seed) {
    Bytes bytes(size);
    // The sum is cut to 8 bits. i * 7 alone would repeat every 256 bytes; i / 251 shifts the later
    // stretches, so with seed 1 byte 0 is 1 but byte 256 is 2. Two seeds less than 256 apart
    // differ at every index, so old and new content can't be confused.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed + i / 251);
    return bytes;
}

TEST(Replace, OneMemberIsRewrittenAndEveryOtherKeptByteForByteInItsPlace) {
    const std::vector<rar::Member> members = {{"a.w", bytesOf("1 Mesh")},
                                              {"b.bin", pattern(3000, 1)},
                                              {"texture\\envmap.raw", pattern(64 * 64 * 3, 2)},
                                              {"c.bin", pattern(10, 3)}};
    const Bytes before = archiveOf(members);
    const std::string path = tempPath("replace.rar"), file = tempPath("replace.bin");
    writeBytes(path, before);
    writeBytes(file, bytesOf("hello"));
    // Asked for in capitals although stored as "b.bin": the lookup ignores case.
    const Result replaced = run({"replace", path, "B.BIN", file});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    // The report repeats the name as it was typed, then the new size and the old one.
    EXPECT_EQ(replaced.out, "B.BIN 5 (was 3000)\n");
    const Bytes after = readBytes(path);
    const std::vector<Bytes> was = memberBlocks(before), now = memberBlocks(after);
    // The loop below indexes both lists by `now`'s count, so a difference in count has to stop the
    // test here.
    ASSERT_EQ(now.size(), was.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Member 1 is b.bin, the one replaced. The members behind it move forward as 3000 bytes of
        // data become 5, which is why whole blocks are compared and not their offsets.
        if (i != 1) {
            EXPECT_EQ(now[i], was[i]) << "member " << i;
        }
    }
    EXPECT_EQ(member(after, "b.bin"), bytesOf("hello")) << "read back by the show's loader, its CRC-32 right";
    EXPECT_EQ(member(after, "c.bin"), members[3].data);
    const rarfmt::Listing listing = rarfmt::listArchive(after.data(), after.size());
    EXPECT_TRUE(listing.problem.empty()) << listing.problem;
    // The header keeps the stored spelling, not the "B.BIN" of the command.
    EXPECT_EQ(listing.members[1].name, "b.bin");

    // A picture for a raw image: its PNG (as raw2png writes it, last row on
    // top) goes back to the same texels; an RGBA one loses its alpha.
    const std::string raw = tempPath("envmap.raw"), png = tempPath("envmap.png");
    // Seed 9, where the archive holds seed 2, so texels left unreplaced would show.
    writeBytes(raw, pattern(64 * 64 * 3, 9));
    ASSERT_EQ(run({"raw2png", raw, "64", "3", png}).status, 0);
    // The underscore finds the member stored as "texture\envmap.raw".
    const Result picture = run({"replace", path, "texture_envmap.raw", png});
    ASSERT_EQ(picture.status, 0) << picture.err;
    EXPECT_EQ(member(readBytes(path), "texture_envmap.raw"), pattern(64 * 64 * 3, 9));
    Bytes rgba(64 * 64 * 4);
    // Every pixel is 0, 80, 160 with alpha 255. As all are alike, this checks only the channels;
    // the order of the rows is covered by the picture before.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i % 4 * 80);
    ASSERT_EQ(run({"replace", path, "texture_envmap.raw", writeTestPng("rgba.png", 64, true, rgba)}).status, 0);
    const Bytes texels = member(readBytes(path), "texture_envmap.raw");
    // 16384 bytes of RGBA must come down to 12288 of RGB. Checked with ASSERT because the next
    // line reads the first three bytes.
    ASSERT_EQ(texels.size(), 64u * 64 * 3);
    EXPECT_EQ(Bytes(texels.begin(), texels.begin() + 3), (Bytes{0, 80, 160}));
}

TEST(Replace, ACompressedMemberBecomesStoredAndTheOthersStayCompressed) {
    const Bytes before = readBytes(fixture("test_v2.rar"));
    const std::string path = tempPath("compressed.rar"), file = tempPath("new.bin");
    writeBytes(path, before);
    writeBytes(file, pattern(100, 4));
    // p3.bin is member 3 of the fixture, the index left out of the loop below and looked up at the
    // end.
    ASSERT_EQ(run({"replace", path, "p3.bin", file}).status, 0);
    const Bytes after = readBytes(path);
    const std::vector<Bytes> was = memberBlocks(before), now = memberBlocks(after);
    ASSERT_EQ(now.size(), was.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (i != 3) {
            EXPECT_EQ(now[i], was[i]) << "member " << i;
        }
    }
    EXPECT_EQ(member(after, "p3.bin"), pattern(100, 4));
    EXPECT_EQ(member(after, "p5.bin").size(), 16384u) << "a compressed member after it still unpacks";
    EXPECT_EQ(rarfmt::listArchive(after.data(), after.size()).members[3].method, rarfmt::kMethodStored);
}

TEST(Replace, WhatCannotBeReplacedIsRefusedInOneLineAndTheArchiveKept) {
    const Bytes show = archiveOf({{"texture_envmap.raw", pattern(64 * 64 * 3, 2)}, {"a.w", bytesOf("1 Mesh")}});
    Bytes damaged = show;
    // Flips a byte near the end and then drops the last one, so the archive is both altered and
    // cut short.
    damaged[damaged.size() - 3] ^= 0xFF;
    damaged.resize(damaged.size() - 1);
    const std::string small = writeTestPng("small.png", 32, false, pattern(32 * 32 * 3, 1));
    const std::string shortRaw = tempPath("short.raw");
    writeBytes(shortRaw, Bytes(100, 1));
    const std::string text = tempPath("text.txt");
    writeBytes(text, bytesOf("new"));
    const struct {
        const char* what;
        Bytes archive;
        std::string name, file;
        // Words that must be in the one line on stderr, so that a refusal for another reason does
        // not pass. "needs 12288" is 64 * 64 * 3, against the 100 bytes of short.raw.
        const char* says;
    } cases[] = {
        {"a member not there", show, "missing.raw", text, "no such member"},
        {"a picture of another side", show, "texture_envmap.raw", small, "is 32 a side"},
        {"too few texels", show, "texture_envmap.raw", shortRaw, "needs 12288"},
        {"a damaged archive", damaged, "a.w", text, "damaged"},
        {"a solid archive", readBytes(fixture("test_v2solid5.rar")), "p5.bin", text, "solid"},
        {"an enciphered member", readBytes(fixture("rar202-comment-psw.rar")), "FILE1.TXT", text, "enciphered"},
        {"no file", show, "a.w", tempPath("no-such-file"), "no-such-file"},
    };
    for (const auto& c : cases) {
        const std::string path = tempPath("refused.rar");
        // Written afresh for each case, so that no case depends on what the one before left
        // behind.
        writeBytes(path, c.archive);
        const Result refused = run({"replace", path, c.name, c.file});
        EXPECT_EQ(refused.status, 1) << c.what;
        EXPECT_EQ(lineCount(refused.err), 1) << c.what << ": " << refused.err;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << c.what << ": " << refused.err;
        // A refusal must leave the file as it was, the damaged archive included.
        EXPECT_EQ(readBytes(path), c.archive) << c.what;
    }
    // Without the file argument the command itself is wrong: status 2, where a replacement that
    // was refused gives 1.
    EXPECT_EQ(run({"replace", tempPath("refused.rar"), "a.w"}).status, 2);
}

TEST(ExtractAll, EveryMemberIsWrittenByItsNameAndALaterOneOfANameIsNamed) {
    const std::string path = tempPath("all.rar"), folder = tempPath("all_out");
    // Files left by an earlier run would be kept without --force and change the status.
    std::filesystem::remove_all(folder);
    writeBytes(path, archiveOf({{"texture\\chat.raw", bytesOf("cat")},
                                {"tunnel.w", bytesOf("1 Mesh")},
                                {"TUNNEL.W", bytesOf("shadowed")},
                                {"z.bin", bytesOf("z")}}));
    const Result all = run({"extract", path, "--all", "-o", folder});
    EXPECT_EQ(all.status, 1) << "one member could not be written";
    // One line on stdout for each file written; the member refused is on stderr instead.
    EXPECT_EQ(lineCount(all.out), 3) << all.out;
    EXPECT_EQ(lineCount(all.err), 1) << all.err;
    EXPECT_NE(all.err.find("TUNNEL.W: not written: an earlier member has this name"), std::string::npos) << all.err;
    // The backslash of the stored name becomes a folder, made under the output folder.
    EXPECT_EQ(readBytes(folder + "/texture/chat.raw"), bytesOf("cat"));
    // Names that differ only in case count as the same, and the first member wins: "shadowed" must
    // not have overwritten this.
    EXPECT_EQ(readBytes(folder + "/tunnel.w"), bytesOf("1 Mesh"));
    EXPECT_EQ(readBytes(folder + "/z.bin"), bytesOf("z"));
    // The show's own kind of archive: all of it, status 0; again, kept without --force.
    writeBytes(path, archiveOf({{"a.raw", bytesOf("a")}, {"b.w", bytesOf("b")}}));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run({"extract", path, "--all", "-o", folder}).status, 0);
    // The files of the run before are now in the way, so the same command fails until --force is
    // given.
    EXPECT_EQ(run({"extract", path, "--all", "-o", folder}).status, 1);
    EXPECT_EQ(run({"extract", path, "--all", "-o", folder, "--force"}).status, 0);
    // Names together with --all, neither of the two, and --all on another command are all errors
    // of usage.
    for (const inspector::Args& usage : std::vector<inspector::Args>{{"extract", path, "a.raw", "--all"},
                                                                     {"extract", path},
                                                                     {"list", path, "--all"}})
        EXPECT_EQ(run(usage).status, 2) << usage.back();
}

TEST(ShotToPng, AScreenshotComesOutTheRightWayUp) {
    // Three by two, the bottom row first, as Space writes it.
    const Bytes shot = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const std::string path = tempPath("shot.raw"), png = tempPath("shot.png");
    writeBytes(path, shot);
    const Result made = run({"shot2png", path, "3", "2", png});
    ASSERT_EQ(made.status, 0) << made.err;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Fills in the width and height from the file. The format wanted for the pixels is set after
    // this call, since the call sets `format` itself.
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    image.format = PNG_FORMAT_RGB;
    Bytes topDown(18);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, topDown.data(), 0, nullptr));
    // The PNG's top row is the file's second row, bytes 10 to 18. Only whole rows change places;
    // the pixels within a row keep their order.
    EXPECT_EQ(topDown, (Bytes{10, 11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A size the file does not have, one too large, itself as the output.
    for (const inspector::Args& args : std::vector<inspector::Args>{
             {"shot2png", path, "3", "3", png}, {"shot2png", path, "2", "2", png}, {"shot2png", path, "3", "2", path}}) {
        // The file has 18 bytes: 3 x 3 would need 27 and 2 x 2 only 12, so a file that is too long
        // is refused as well as one too short.
        const Result refused = run(args);
        EXPECT_EQ(refused.status, 1) << args[2] << "x" << args[3];
        EXPECT_EQ(lineCount(refused.err), 1) << refused.err;
    }
    // Naming the screenshot as its own output must not have touched it.
    EXPECT_EQ(readBytes(path), shot);
    EXPECT_EQ(run({"shot2png", path, "0", "2", png}).status, 2);
    // Neither size fits the file, yet the status is 2 and not 1: a side out of range is an error
    // of usage.
    EXPECT_EQ(run({"shot2png", path, "3", "16385", png}).status, 2);
}

}  // namespace

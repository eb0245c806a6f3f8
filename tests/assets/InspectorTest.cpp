/*
 * Runs the vrok-assets commands through run() and judges them by the exit status, output and error
 * text in the Result it gives back. Across the tests, status 0 is success, 1 an input that could
 * not be used and 2 a command line that could not. Inputs are fixtures or small archives, meshes
 * and pictures written to temporary paths, and several tests first remove what an earlier run may
 * have left there. Two tests go below the command line and call safeStoredName and writeFileBelow
 * directly. claimedPng and peakKiB serve the tests that bound how much memory a tiny file may
 * cost.
 */
#include "tools/inspector/Inspector.h"

#include "assets/ShowMembers.h"

#include "tests/support/SpecialFiles.h"

#include "AssetTestSupport.h"

#include "assets/RarFormat.h"
#include "tools/files/SafeFiles.h"

#include "InspectorRun.h"

#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <sstream>

using namespace assettest;

namespace {

// The corners are (0, 0, 0), (2, 0, 0) and (0, 3, -1), so the bounds are (0, 0, -1) to (2, 3, 0).
// The third normal is 0 0 0 on purpose, which gives the mesh report its one zero normal.
const char kTriangle[] =
    "1 Mesh VCount 3 FCount 1 VList 0 0 0 2 0 0 0 3 -1 NList 0 0 1 0 0 1 0 0 0 FList "
    "3 0 0 0 1 0 0 2 0 0";

TEST(Inspector, HelpAndUnknownCommands) {
    Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"list", "extract", "mesh", "raw2png", "png2raw", "check"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    // Help asked for after a command wins over that command's missing operands; a bare "extract"
    // with too few operands is a usage error below.
    EXPECT_EQ(run({"extract", "--help"}).status, 0);
    // A command line the inspector cannot use: status 2, one line with the hint.
    const std::vector<inspector::Args> usageErrors = {
        {}, {"frobnicate"}, {"--frobnicate"}, {"list"}, {"mesh", "a", "b"}, {"list", "-a.rar"},
        {"extract", "a.rar"}, {"extract", "a.rar", "n", "-o"}, {"extract", "a.rar", "n", "-o", "-d"},
        {"extract", "a.rar", "n", "--frobnicate"}, {"list", "--force", "a.rar"},
    };
    for (const inspector::Args& args : usageErrors) {
        Result bad = run(args);
        // args.back() on an empty list is undefined, so the row without arguments gets a label of
        // its own.
        EXPECT_EQ(bad.status, 2) << (args.empty() ? "(nothing)" : args.back());
        EXPECT_EQ(lineCount(bad.err), 1) << bad.err;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(bad.err.rfind("vrok-assets: ", 0), 0u) << bad.err;
        EXPECT_NE(bad.err.find("(try 'vrok-assets --help')"), std::string::npos) << bad.err;
    }
    // "--help" after "--" is an operand: here an archive that is not there.
    Result operand = run({"list", "--", "--help"});
    // Status 1 and not 2: the command line was accepted, and it is the file named "--help" that
    // could not be used.
    EXPECT_EQ(operand.status, 1);
    EXPECT_EQ(operand.out, "");
    // --version is honoured after a command and its operand too, so check does not get to judge
    // a.rar here.
    Result version = run({"check", "a.rar", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("vrok-assets ", 0), 0u) << version.out;
}

TEST(Inspector, ListShowsEveryMemberWithItsHeaderFields) {
    Result listed = run({"list", fixture("test_v2.rar")});
    EXPECT_EQ(listed.status, 0) << listed.err;
    // One heading line and one line for each of the archive's seven members.
    EXPECT_EQ(lineCount(listed.out), 8);
    // The spacing is part of the expectation: this one string pins the column widths as well as
    // the values.
    EXPECT_NE(listed.out.find("p0.bin                            16384      16384  stored   2.0  10751aba"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(run({"list", fixture("rar202-comment-psw.rar")}).out.find("(enciphered)"), std::string::npos);
    std::string notArchive = tempPath("not_archive.rar");
    writeBytes(notArchive, bytesOf("plain text"));
    Result bad = run({"list", notArchive});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("not a RAR archive"), std::string::npos);
}

TEST(Inspector, StoredNamesThatLeaveTheFolderAreRefused) {
    // Both slashes count as separators, and a drive letter is refused in either case. Two dots
    // matter only as a whole path part, so "a..b.raw" passes, while "sub/../a.raw" is refused
    // although it would end up inside the folder.
    const std::pair<const char*, bool> rows[] = {{"a.raw", true},           {"sub/a.raw", true}, {"sub\\a.raw", true},
                                                 {"a..b.raw", true},        {"..", false},       {"../a.raw", false},
                                                 {"sub\\..\\..\\a", false}, {"/etc/a", false},   {"\\a.raw", false},
                                                 {"C:\\a.raw", false},      {"c:a.raw", false},  {"", false},
                                                 {"sub/../a.raw", false}};
    for (const auto& [name, safe] : rows) EXPECT_EQ(inspector::safeStoredName(name), safe) << name;
}

TEST(Inspector, ExtractWritesOnlyInsideTheFolder) {
    std::string archive = tempPath("extract.rar");
    // One harmless member and three whose stored names point elsewhere: up a folder, to a drive
    // and to the root.
    writeBytes(archive, archiveOf({{"texture/chat.raw", bytesOf("cat")},
                                   {"../evil.raw", bytesOf("evil")},
                                   {"C:/drive.raw", bytesOf("drive")},
                                   {"/abs.raw", bytesOf("abs")}}));
    std::string folder = tempPath("extract_out");
    std::filesystem::remove_all(folder);
    // The name asked for differs from the stored "texture/chat.raw" in case and has an underscore
    // for the slash. The member is found all the same, and the file is written under its stored
    // path, not under the name asked for.
    Result good = run({"extract", archive, "TEXTURE_CHAT.RAW", "-o", folder});
    EXPECT_EQ(good.status, 0) << good.err;
    EXPECT_EQ(readBytes(folder + "/texture/chat.raw"), bytesOf("cat"));
    // The first three are in the archive and are refused for their names; the last is not in it at
    // all. Each must end in status 1 with a single error line.
    for (const char* name : {"../evil.raw", "c:/drive.raw", "/abs.raw", "missing.raw"}) {
        Result bad = run({"extract", archive, name, "-o", folder});
        EXPECT_EQ(bad.status, 1) << name;
        EXPECT_EQ(lineCount(bad.err), 1) << bad.err;
    }
    // This is where "../evil.raw" would land if it were joined to the output folder unchecked.
    EXPECT_FALSE(std::filesystem::exists(::testing::TempDir() + "evil.raw"));
    EXPECT_FALSE(std::filesystem::exists("/abs.raw"));
}

TEST(Inspector, MeshReportsCountsBoundsAndProblems) {
    std::string path = tempPath("triangle.w");
    writeBytes(path, bytesOf(kTriangle));
    Result good = run({"mesh", path});
    EXPECT_EQ(good.status, 0) << good.err;
    for (const char* part : {"vertices: 3", "faces: 1", "triangles: 1", "bounds: (0, 0, -1) to (2, 3, 0)",
                             "problems: none", "1 zero normals"})
        EXPECT_NE(good.out.find(part), std::string::npos) << part << "\n" << good.out;
    // The same path now holds a text that stops after the vertex count, so the reader fails at the
    // next keyword it needs, FCount.
    writeBytes(path, bytesOf("1 Mesh VCount 3"));
    Result bad = run({"mesh", path});
    EXPECT_EQ(bad.status, 1);
    // The problem is part of the report and so stands in the output, not in the error text; the
    // status alone tells a script that the mesh is bad.
    EXPECT_NE(bad.out.find("problems: keyword FCount not found"), std::string::npos) << bad.out;
}

TEST(Inspector, RawAndPngRoundTrip) {
    for (int components : {3, 4}) {
        Bytes raw(64 * 64 * components);
        // The i / 192 term makes rows differ. With four components a row is 256 bytes, and i * 31
        // alone repeats every 256 bytes, so all rows would be equal and a picture turned upside
        // down would go unnoticed.
        for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 31 + i / 192);
        std::string rawPath = tempPath("image.raw"), pngPath = tempPath("image.png"), back = tempPath("back.raw");
        writeBytes(rawPath, raw);
        EXPECT_EQ(run({"raw2png", rawPath, "64", std::to_string(components), pngPath}).status, 0);
        Result converted = run({"png2raw", pngPath, back});
        EXPECT_EQ(converted.status, 0) << converted.err;
        // png2raw prints the edge and the component count, here "64 3" or "64 4": the two numbers
        // a raw file does not carry and raw2png has to be told.
        EXPECT_EQ(converted.out, "64 " + std::to_string(components) + "\n");
        EXPECT_EQ(readBytes(back), raw);
        // The raw image's last row is the PNG's top row.
        png_image image;
        // libpng's simplified interface requires the structure to be zeroed and its version set
        // before the first call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, pngPath.c_str()));
        // Reading the header fills in the file's own format, so the wanted one is set after that
        // call and before the pixels are read. It also fixes the bytes per pixel that topDown must
        // have room for.
        image.format = components == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        Bytes topDown(raw.size());
        // A row stride of 0 means rows packed without gaps, which fits the size of topDown.
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, topDown.data(), 0, nullptr));
        // The round trip alone would also pass if neither direction flipped the rows, so the PNG
        // is read here without the inspector. With three components the first 192 bytes must equal
        // the last 192 of raw.
        EXPECT_TRUE(std::equal(topDown.begin(), topDown.begin() + 64 * components, raw.end() - 64 * components));
        // An edge of 65 with three components needs 65 * 65 * 3 = 12675 bytes, and the file has
        // 12288.
        EXPECT_EQ(run({"raw2png", rawPath, "65", std::to_string(components), pngPath}).status, 1);  // short
    }
    // The raw file from the loop still exists, so status 2 comes from the component count: 2 is
    // neither 3 nor 4, and that is a usage error.
    EXPECT_EQ(run({"raw2png", tempPath("image.raw"), "64", "2", tempPath("x.png")}).status, 2);
}

TEST(Inspector, Png2RawRefusesNonSquareImages) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 2;
    image.format = PNG_FORMAT_RGB;
    // Parentheses, not braces: 24 bytes of value 9, enough for 4 x 2 RGB pixels.
    Bytes pixels(4 * 2 * 3, 9);
    std::string path = tempPath("wide.png");
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
    Result bad = run({"png2raw", path, tempPath("wide.raw")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("not a square"), std::string::npos);
}

TEST(Inspector, CheckWantsEveryShowMemberAtItsSize) {
    std::vector<rar::Member> members;
    for (const ShowMember& member : kShowMembers) {
        // Images get zero bytes at exactly the size they need, since check looks at an image's
        // length; every other member gets a mesh that reads without problems.
        Bytes data = member.isImage() ? Bytes(member.bytesNeeded(), 0) : bytesOf(kTriangle);
        // The members keep the order of kShowMembers, so the indexes used further down are places
        // in that table.
        members.push_back({member.name, data});
    }
    std::string path = tempPath("show.rar");
    ASSERT_TRUE(rar::writeArchiveFile(path, members));
    Result complete = run({"check", path});
    EXPECT_EQ(complete.status, 0) << complete.err;
    // One line for each show member and no heading, unlike list.
    EXPECT_EQ(lineCount(complete.out), 35);

    // The three kinds of damage fall on three different members. Removing the last one does not
    // move the others, so index 27 still means the same member afterwards.
    members[9].data.pop_back();            // texture_chat.raw one byte short
    members.pop_back();                    // brindolet.w missing
    members[27].data = bytesOf("1 Mesh");  // palmier.w refused
    ASSERT_TRUE(rar::writeArchiveFile(path, members));
    Result damaged = run({"check", path});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("texture_chat.raw            short: 786431 of 786432 bytes"), std::string::npos)
        << damaged.out;
    EXPECT_NE(damaged.out.find("brindolet.w                 missing or damaged"), std::string::npos);
    EXPECT_NE(damaged.out.find("palmier.w                   keyword VCount not found"), std::string::npos);
    // One short, one missing and one refused make three. The total stays 35 although the archive
    // now holds 34 members, because check counts what the show wants and not what is there.
    EXPECT_NE(damaged.err.find("3 of 35"), std::string::npos);
}

}  // namespace

namespace {

// A PNG of a few bytes whose header claims `edge` x `edge` RGB.
Bytes claimedPng(std::uint32_t edge) {
    // Builds one PNG chunk: the data's length with the high byte first, the four letters of the
    // type, the data and the CRC. The length counts the data alone.
    const auto chunk = [](const char* type, const Bytes& data) {
        Bytes out = {static_cast<std::uint8_t>(data.size() >> 24), static_cast<std::uint8_t>(data.size() >> 16),
                     static_cast<std::uint8_t>(data.size() >> 8), static_cast<std::uint8_t>(data.size())};
        // The CRC covers type and data but not the length, so these two are joined first and then
        // appended as one piece.
        Bytes crcInput(type, type + 4);
        crcInput.insert(crcInput.end(), data.begin(), data.end());
        out.insert(out.end(), crcInput.begin(), crcInput.end());
        const std::uint32_t crc = rarfmt::crc32Of(crcInput.data(), crcInput.size());
        for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(crc >> shift));
        return out;
    };
    Bytes header;
    for (int shift : {24, 16, 8, 0}) header.push_back(static_cast<std::uint8_t>(edge >> shift));
    header.insert(header.end(), header.begin(), header.end());
    // Bit depth 8 and colour type 2, which is RGB, then the default compression, filter and
    // interlace methods. With two four-byte edges before them they complete the 13 bytes of an
    // IHDR.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& part : {chunk("IHDR", header),
                              chunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01}), chunk("IEND", {})})
        png.insert(png.end(), part.begin(), part.end());
    return png;
}

// The largest resident size of the process so far, which Linux gives in KiB. It is a high-water
// mark that does not fall when memory is freed, so a difference of two calls shows a passing
// allocation too, provided it went above the earlier peak.
long peakKiB() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST(Inspector, InputsThatAreNoFilesOrEndlessGiveOneLine) {
    const std::string folder = ::testing::TempDir();
    const std::string fifo = tempPath("inspector.fifo");
    const std::string zero = tempPath("inspector.zero");
    // mkfifo fails on a path that exists, so leftovers of an earlier run go first.
    std::filesystem::remove(fifo);
    std::filesystem::remove(zero);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> inputs{folder, fifo};
    // An endless device of our own, never the machine's /dev.
    const bool device = specialfiles::makeZeroDevice(zero);
    // Making a device node takes privileges the process may lack; the folder and the FIFO are
    // tested either way.
    if (device) inputs.push_back(zero);
    // Opening a FIFO for reading waits for a writer, and none comes here; an endless device has no
    // end to reach. A command that simply read its input would hang, so the guard is set up before
    // the first run.
    const specialfiles::HangGuard guard(10, "reading a FIFO or a device");
    for (const std::string& input : inputs) {
        // Every command that reads a file gets each input in turn, with otherwise valid arguments,
        // so that the input is the sole reason to fail.
        for (const inspector::Args& args :
             std::vector<inspector::Args>{{"list", input},
                                          {"check", input},
                                          {"extract", input, "a.raw", "-o", tempPath("none")},
                                          {"mesh", input},
                                          {"raw2png", input, "4", "3", tempPath("none.png")},
                                          {"png2raw", input, tempPath("none.raw")}}) {
            const Result result = run(args);
            EXPECT_EQ(result.status, 1) << args[0] << " " << input;
            EXPECT_EQ(lineCount(result.err), 1) << args[0] << " " << input << ": " << result.err;
            EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(tempPath("none.png")));
    EXPECT_FALSE(std::filesystem::exists(tempPath("none.raw")));
    std::filesystem::remove(fifo);
    std::filesystem::remove(zero);
    // Skipping returns from the test, so it comes last, after the checks and the removal of the
    // special files.
    if (!device) GTEST_SKIP() << "this process may not make a device; the folder and the FIFO passed";
}

TEST(Inspector, Png2RawChecksTheClaimedSizeBeforeMakingThePicture) {
    const std::string png = tempPath("claims.png"), raw = tempPath("claims.raw");
    std::filesystem::remove(raw);
    // As RGB, 32768 x 32768 pixels would take 32768 * 32768 * 3 bytes, which is 3 GiB.
    writeBytes(png, claimedPng(32768));
    EXPECT_LT(readBytes(png).size(), 100u);
    const long before = peakKiB();
    const Result huge = run({"png2raw", png, raw});
    EXPECT_EQ(huge.status, 1);
    EXPECT_EQ(lineCount(huge.err), 1) << huge.err;
    // The allowance is 64 * 1024 KiB, or 64 MiB: ample for ordinary work, and far below the 3 GiB
    // the header claims.
    EXPECT_LT(peakKiB() - before, 64 * 1024) << "KiB more at the peak for a 68-byte file";
    EXPECT_FALSE(std::filesystem::exists(raw));
    // One a side too many is refused the same way; a damaged one of a size it takes fails to decode.
    writeBytes(png, claimedPng(inspector::kMaxRawEdge + 1));
    EXPECT_EQ(run({"png2raw", png, raw}).status, 1);
    // This size is within the limit, so decoding starts and fails on the picture data, which is
    // far too little for 64 x 64 pixels. No raw file may be left behind by that later failure
    // either.
    writeBytes(png, claimedPng(64));
    const Result damaged = run({"png2raw", png, raw});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(lineCount(damaged.err), 1) << damaged.err;
    EXPECT_FALSE(std::filesystem::exists(raw));
}

// libpng takes a chunk's length at its word and sets that much memory aside
// before it reads the chunk: a file of a few dozen bytes must not cost 1.4 GB,
// whether the chunk's data is cut short or the file ends after its type.
TEST(Inspector, Png2RawTakesNoChunkLongerThanTheFile) {
    const std::string png = tempPath("long_chunk.png"), raw = tempPath("long_chunk.raw");
    // The length field 0x58000000 is 1476395008 bytes, followed by the type iTXt.
    const Bytes header = {0x58, 0x00, 0x00, 0x00, 'i', 'T', 'X', 't'};
    // The 8-byte signature, then IHDR: 12 bytes of length, type and CRC around 13 bytes of data.
    // That makes 33, the offset of the next chunk.
    const std::size_t afterIhdr = 8 + 12 + 13;
    for (bool rest : {true, false}) {
        SCOPED_TRACE(rest ? "chunk cut short" : "file ends after the chunk type");
        std::filesystem::remove(raw);
        // An edge of 4 is well within the size limit, so the refusal has to come from the chunk.
        Bytes bytes = claimedPng(4);
        if (rest) {
            // The IDAT and IEND chunks that follow now stand where the long chunk's data should
            // be, and the file ends far short of the claimed length.
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(afterIhdr), header.begin(), header.end());
        } else {
            // Cut to 33 bytes and given the 8 header bytes, the file is 41 bytes long and holds
            // nothing of the chunk's data.
            bytes.resize(afterIhdr);
            bytes.insert(bytes.end(), header.begin(), header.end());
        }
        writeBytes(png, bytes);
        const long before = peakKiB();
        const Result result = run({"png2raw", png, raw});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(lineCount(result.err), 1) << result.err;
        EXPECT_LT(peakKiB() - before, 64 * 1024) << "KiB more at the peak for a " << bytes.size() << "-byte file";
        EXPECT_FALSE(std::filesystem::exists(raw));
    }
}

TEST(Inspector, ExtractNeverWritesThroughALinkAndKeepsWhatIsThere) {
    const std::string archive = tempPath("links.rar");
    writeBytes(archive, archiveOf({{"texture/chat.raw", bytesOf("cat")}, {"plain.raw", bytesOf("new")}}));
    const std::string folder = tempPath("links_out"), outside = tempPath("links_outside");
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(outside);
    // With this link in place, the stored path texture/chat.raw would lead to chat.raw in the
    // outside folder.
    std::filesystem::create_directory_symlink(outside, folder + "/texture");
    writeBytes(outside + "/target.raw", bytesOf("keep"));
    // The second trap is the last part of the path: plain.raw itself is a link to a file that must
    // keep its content.
    std::filesystem::create_symlink(outside + "/target.raw", folder + "/plain.raw");

    const Result throughFolder = run({"extract", archive, "texture_chat.raw", "-o", folder});
    EXPECT_EQ(throughFolder.status, 1);
    EXPECT_EQ(lineCount(throughFolder.err), 1) << throughFolder.err;
    EXPECT_FALSE(std::filesystem::exists(outside + "/chat.raw")) << "written through the linked folder";

    const Result kept = run({"extract", archive, "plain.raw", "-o", folder});
    EXPECT_EQ(kept.status, 1);
    // The refusal tells the user which option would replace the file.
    EXPECT_NE(kept.err.find("--force"), std::string::npos) << kept.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/plain.raw"));

    // --force permits replacing what stands at the path, not following it: the link gives way to a
    // regular file and its target still reads "keep".
    const Result forced = run({"extract", archive, "plain.raw", "-o", folder, "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_FALSE(std::filesystem::is_symlink(folder + "/plain.raw")) << "the link itself is replaced";
    EXPECT_EQ(readBytes(folder + "/plain.raw"), bytesOf("new"));
    EXPECT_EQ(readBytes(outside + "/target.raw"), bytesOf("keep")) << "written through the link";
    // Names that start with a dot are taken for temporary files, so this covers the refused runs
    // as well as the forced one.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file was left: " << entry.path();
}

// The writer under extract keeps below its folder whatever name it is given.
TEST(Inspector, WritingBelowAFolderNeverClimbsOutOfIt) {
    // The output folder gets a parent of its own, so that a file that climbed out would land in a
    // place the test has just emptied.
    const std::filesystem::path parent = tempPath("below_parent");
    std::filesystem::remove_all(parent);
    std::filesystem::create_directories(parent / "out");
    const std::string folder = (parent / "out").string();
    const unsigned char data[] = {'c', 'a', 't'};
    // All three lead to escaped.raw in the parent. The second first goes down into "a", back to
    // the folder and then one up, so looking at the start of the name is not enough.
    for (const char* name : {"../escaped.raw", "a/../../escaped.raw", "./../escaped.raw"}) {
        std::string error;
        EXPECT_FALSE(writeFileBelow(folder, name, data, sizeof data, true, error)) << name;
        EXPECT_NE(error.find("leaves the folder"), std::string::npos) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(parent / "escaped.raw"));
    std::string error;
    // The folder "a" is not made by the test, so the writer has to create it on the way.
    EXPECT_TRUE(writeFileBelow(folder, "a/b.raw", data, sizeof data, false, error)) << error;
    EXPECT_EQ(readBytes(folder + "/a/b.raw"), Bytes(data, data + sizeof data));
}

TEST(Inspector, ListEscapesControlBytesAndKeepsColumnsForTenDigitSizes) {
    // Control characters, C1's CSI (U+009B) among them, are shown by their
    // bytes; the letters of any script as they are.
    Bytes bytes = archiveOf({{"e\x1b[1m\r\n\xC2\x9B.raw", bytesOf("x")}, {"big.raw", bytesOf("y")}});
    // Four bytes of 0xFF give the largest packed size the field can hold, which is ten digits
    // wide. The archive ends long before that, so big.raw is also a damaged member.
    patchMember(bytes, 1, [](std::uint8_t* h) { h[7] = h[8] = h[9] = h[10] = 0xFF; });  // packed 4294967295
    const std::string path = tempPath("names.rar");
    writeBytes(path, bytes);
    const Result listed = run({"list", path});
    EXPECT_EQ(listed.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(listed.out.find('\r'), std::string::npos);
    // U+009B is the two bytes C2 9B in UTF-8, and each is written out as its own escape.
    EXPECT_NE(listed.out.find("e\\x1b[1m\\x0d\\x0a\\xc2\\x9b.raw"), std::string::npos) << listed.out;
    std::vector<std::string> lines;
    std::istringstream text(listed.out);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // The heading and two members. A line feed let through from the first name would make a fourth
    // line.
    ASSERT_EQ(lines.size(), 3u) << listed.out;
    EXPECT_NE(lines[2].find("4294967295"), std::string::npos);
    // The method column starts at the same place on every line.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("stored"), lines[0].find("method")) << lines[i];
    EXPECT_NE(listed.err.find("big.raw"), std::string::npos) << "the damaged member is named: " << listed.err;
}

// A name in any script is listed and extracted as it was stored.
TEST(Inspector, NamesInAnyScriptAreListedAndExtractedAsTheyWent) {
    // The name mixes ASCII and a space with characters of two and three bytes in UTF-8.
    const std::string name = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.raw";
    const std::string path = tempPath("script.rar");
    writeBytes(path, archiveOf({{name, bytesOf("x")}}));
    const Result listed = run({"list", path});
    EXPECT_NE(listed.out.find(name), std::string::npos) << listed.out;
    const std::string folder = tempPath("script_out");
    std::filesystem::remove_all(folder);
    // The listed name serves unchanged as the name to extract and as the name of the file written.
    const Result extracted = run({"extract", path, name, "-o", folder});
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_EQ(readBytes(folder + "/" + name), bytesOf("x"));
    std::filesystem::remove_all(folder);
}

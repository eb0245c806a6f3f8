// Many members in one walk, and archives that are not archives: asked for
// many names at once, both readers give each name what a request of its own
// gives, opening the archive once; `extract` and `check` walk once; what is
// not a regular file is refused at once; and the listing, the loaders and
// `check` agree on an archive that holds no member.
#include "assets/Archive.h"
#include "assets/StoredMemberReader.h"
#include "platform/DataFile.h"
#include "tests/support/SpecialFiles.h"
#include "tools/inspector/Inspector.h"

#include "AssetTestSupport.h"
#include "InspectorRun.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

using namespace assettest;

namespace {

std::string numbered(int i) { return "m" + std::to_string(1000 + i).substr(1) + ".raw"; }

// An archive of `count` members "mNNN.raw", each holding its own name.
Bytes numberedArchive(int count) {
    std::vector<rar::Member> members;
    for (int i = 0; i < count; ++i) members.push_back({numbered(i), bytesOf(numbered(i))});
    return archiveOf(members);
}

// A stored name with '/' between folder and file, as the tools write it.
std::string slashed(std::string name) {
    for (char& c : name) c = c == '\\' ? '/' : c;
    return name;
}

struct Got {
    bool block = false;
    std::string bytes;
    std::string damaged;
    std::string stored;
    int calls = 0;
};

// What each reader gives every name, in one walk.
std::vector<Got> eachFromFile(const std::vector<std::string>& names, const std::string& path) {
    std::vector<Got> got(names.size());
    extractEachFromArchive(names, path.c_str(), [&](std::size_t index, ArchiveBlock block, const std::string& stored) {
        Got& g = got.at(index);
        ++g.calls;
        g.block = block.data != nullptr;
        if (g.block) g.bytes.assign(reinterpret_cast<const char*>(block.data.get()), block.size);
        g.damaged = block.damaged;
        g.stored = stored;
    });
    return got;
}

std::vector<Got> eachStored(const std::vector<std::string>& names, const Bytes& bytes, const std::string& label) {
    std::vector<Got> got(names.size());
    const ArchiveMemberTaker take = [&](std::size_t index, ArchiveBlock block, const std::string& stored) {
        Got& g = got.at(index);
        ++g.calls;
        g.block = block.data != nullptr;
        if (g.block) g.bytes.assign(reinterpret_cast<const char*>(block.data.get()), block.size);
        g.damaged = block.damaged;
        g.stored = stored;
    };
    MemberRequests requests(names, take);
    extractStoredMembers(memorySource(bytes), bytes.size(), label.c_str(), requests);
    return got;
}

Got one(ArchiveBlock block, const std::string& stored) {
    Got g;
    g.calls = 1;
    g.block = block.data != nullptr;
    if (g.block) g.bytes.assign(reinterpret_cast<const char*>(block.data.get()), block.size);
    g.damaged = block.damaged;
    g.stored = g.block ? stored : "";
    return g;
}

TEST(ArchiveWalk, EachNameGetsWhatARequestOfItsOwnGives) {
    const Bytes kData = bytesOf("0123456789abcdef");
    const Bytes three = archiveOf({{"a.raw", kData}, {"sub\\b.raw", kData}, {"c.raw", bytesOf("c")}});
    const struct {
        const char* what;
        std::function<Bytes()> make;
    } archives[] = {
        {"sound", [&] { return three; }},
        {"data of b flipped",
         [&] {
             Bytes b = three;
             b[dataOffset(b, 1) + 3] ^= 0x01;
             return b;
         }},
        {"header CRC of b",
         [&] {
             Bytes b = three;
             b[rarfmt::listArchive(b.data(), b.size()).members[1].offset] ^= 0x01;
             return b;
         }},
        {"cut in c", [&] { return Bytes(three.begin(), three.end() - 1); }},
        {"marker only", [&] { return Bytes(three.begin(), three.begin() + 7); }},
        {"not an archive", [] { return bytesOf("plain text, no archive"); }},
    };
    // Names in another order than the archive's, one asked twice, two
    // spellings of one member, one missing.
    const std::vector<std::string> names = {"c.raw", "SUB_B.RAW", "a.raw", "missing.raw", "sub/b.raw", "c.raw"};
    for (const auto& a : archives) {
        SCOPED_TRACE(a.what);
        const Bytes bytes = a.make();
        const std::string path = tempPath("each.rar");
        writeBytes(path, bytes);
        const std::vector<Got> library = eachFromFile(names, path);
        const std::vector<Got> ours = eachStored(names, bytes, path);
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            std::string stored;
            const Got alone = one(extractFromArchive(names[i].c_str(), path.c_str(), &stored), stored);
            for (const Got* got : {&library[i], &ours[i]}) {
                EXPECT_EQ(got->calls, 1);
                EXPECT_EQ(got->block, alone.block);
                EXPECT_EQ(got->bytes, alone.bytes);
                EXPECT_EQ(got->damaged, alone.damaged);
                EXPECT_EQ(slashed(got->stored), slashed(alone.stored));
            }
        }
    }
}

TEST(ArchiveWalk, ExtractAndCheckOpenTheArchiveOnceForAnyNumberOfNames) {
    const std::string archive = tempPath("many.rar");
    writeBytes(archive, numberedArchive(300));
    const std::string folder = tempPath("many_out");
    auto opensFor = [&](const inspector::Args& names, Result& result) {
        std::filesystem::remove_all(folder);
        inspector::Args args = {"extract", archive};
        args.insert(args.end(), names.begin(), names.end());
        args.insert(args.end(), {"-o", folder});
        const std::uint64_t before = dataFileOpenings();
        result = run(args);
        return dataFileOpenings() - before;
    };
    Result single{}, many{};
    const std::uint64_t opensForOne = opensFor({numbered(7)}, single);
    EXPECT_EQ(single.status, 0) << single.err;
    inspector::Args names;
    for (int i = 299; i >= 0; i -= 3) names.push_back(numbered(i));
    names.push_back("missing.raw");
    const std::uint64_t opensForMany = opensFor(names, many);
    EXPECT_EQ(opensForMany, opensForOne) << "the archive is walked again for every name";
    EXPECT_LE(opensForOne, 2u);
    // Every member written, the report in the order of the names given.
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(lineCount(many.out), 100);
    EXPECT_EQ(many.out.rfind(folder + "/m299.raw 8\n", 0), 0u) << many.out.substr(0, 200);
    EXPECT_EQ(lineCount(many.err), 1) << many.err;
    EXPECT_NE(many.err.find("missing.raw"), std::string::npos) << many.err;
    for (int i = 299; i >= 0; i -= 3) {
        std::ifstream file(folder + "/" + numbered(i), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, numbered(i));
    }

    const std::uint64_t before = dataFileOpenings();
    const Result checked = run({"check", archive});
    EXPECT_EQ(checked.status, 1);  // none of the show's members is there
    EXPECT_LE(dataFileOpenings() - before, 2u) << "the archive is walked again for every member";
}

// A listing that stops at the marker says so; the loaders then name the
// archive, as for any archive they cannot read. An archive header with no
// member after it is an empty archive: listed with no row, and a member
// asked of it is simply missing.
TEST(ArchiveWalk, ListLoadersAndCheckAgreeOnArchivesWithoutMembers) {
    const Bytes empty = archiveOf({});
    ASSERT_GT(empty.size(), 7u);
    const struct {
        const char* what;
        Bytes bytes;
        int listStatus;
        const char* listProblem;  // in the one line on stderr; null: none
        bool archiveNamed;        // the loaders name the archive, not the member
    } cases[] = {
        {"the marker alone", Bytes(empty.begin(), empty.begin() + 7), 1, "no archive header", true},
        {"an archive header and nothing after it", empty, 0, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tempPath("no_member.rar");
        writeBytes(path, c.bytes);
        const Result listed = run({"list", path});
        EXPECT_EQ(listed.status, c.listStatus) << listed.err;
        if (c.listProblem != nullptr) {
            EXPECT_EQ(listed.out, "");
            EXPECT_EQ(lineCount(listed.err), 1);
            EXPECT_NE(listed.err.find(c.listProblem), std::string::npos) << listed.err;
        } else {
            EXPECT_EQ(lineCount(listed.out), 1) << "the table's heading alone";
            EXPECT_EQ(listed.err, "");
        }
        const std::string expected = c.archiveNamed ? path : "";
        EXPECT_EQ(loadFromArchive("texture_loading.raw", path.c_str()).damaged, expected);
        EXPECT_EQ(
            extractStoredMember(memorySource(c.bytes), c.bytes.size(), "texture_loading.raw", path.c_str(), nullptr)
                .damaged,
            expected);
        const Result checked = run({"check", path});
        EXPECT_EQ(checked.status, 1);
        EXPECT_NE(checked.out.find(c.archiveNamed ? "not reachable: the archive is damaged" : "missing or damaged"),
                  std::string::npos)
            << checked.out;
    }
}

// A FIFO, a folder or a device at the archive's name is no archive: every
// reader refuses it at once, without waiting for a writer or reading on.
TEST(ArchiveWalk, WhatIsNoRegularFileIsRefusedAtOnce) {
    const struct {
        const char* what;
        bool (*make)(const std::string& path);
    } cases[] = {
        {"a FIFO", specialfiles::makeFifo},
        {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }},
        {"a device", specialfiles::makeZeroDevice},
    };
    bool skippedDevice = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tempPath("special.rar");
        std::filesystem::remove_all(path);
        if (!c.make(path)) {
            ASSERT_EQ(std::string(c.what), "a device");
            skippedDevice = true;
            continue;
        }
        specialfiles::HangGuard guard(5, "reading a special file");
        EXPECT_EQ(loadFromArchive("texture_loading.raw", path.c_str()).damaged, path);
        for (const inspector::Args& args : std::vector<inspector::Args>{
                 {"list", path}, {"check", path}, {"extract", path, "a.raw", "-o", tempPath("special_out")}}) {
            const Result result = run(args);
            EXPECT_EQ(result.status, 1) << args[0];
            EXPECT_EQ(lineCount(result.err), 1) << args[0] << ": " << result.err;
        }
        std::filesystem::remove_all(path);
    }
    if (skippedDevice) GTEST_SKIP() << "this process may not make a device; the other cases passed";
}

}  // namespace

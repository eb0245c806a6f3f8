// The archive as written: exactly the show's members, stored, each read
// back through the show's loader with the bytes it was built from; and
// the same bytes from every build.
#include "ContentFixture.h"

#include "assets/Archive.h"
#include "assets/RarFormat.h"
#include "assets/ShowMembers.h"
#include "tools/content/Build.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A file that cannot be opened gives an empty vector, which the last test relies on to notice a
// missing archive.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files are written once for the whole suite and the tests only read them, so the tests do not
// depend on their order.
class ArchiveContent : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char dir[] = "/tmp/vrok-content-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        std::string error;
        ASSERT_TRUE(content::writeShowFiles(dir_, error)) << error;
    }
    static void TearDownTestSuite() {
        // rmdir removes only an empty folder, so both files have to go first. Any further file
        // written there must be added here too.
        std::remove((dir_ + "/ridazu.rar").c_str());
        std::remove((dir_ + "/zavora.xm").c_str());
        rmdir(dir_.c_str());
    }
    static std::string archivePath() { return dir_ + "/ridazu.rar"; }
    // Static because the suite's set-up and tear-down run without a test object.
    static std::string dir_;
};

std::string ArchiveContent::dir_;

TEST_F(ArchiveContent, HoldsExactlyTheShowsMembersStoredInLoadOrder) {
    const std::vector<std::uint8_t> bytes = readFile(archivePath());
    const rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
    EXPECT_TRUE(listing.problem.empty()) << listing.problem;
    // Stops on a mismatch, since the loop indexes the listing up to the table's count. Comparing
    // entry by entry also checks the order.
    ASSERT_EQ(listing.members.size(), kShowMemberCount);
    for (std::size_t i = 0; i < kShowMemberCount; ++i) {
        EXPECT_EQ(listing.members[i].name, kShowMembers[i].name);
        EXPECT_EQ(listing.members[i].method, rarfmt::kMethodStored);
    }
}

TEST_F(ArchiveContent, EveryMemberReadsBackThroughTheShowsLoader) {
    for (const ShowMember& m : kShowMembers) {
        const ArchiveBlock block = loadFromArchive(m.name, archivePath().c_str());
        ASSERT_NE(block.data, nullptr) << m.name;
        // An image has a size fixed by the table; other members are checked only against the bytes
        // built for them.
        if (m.isImage()) {
            EXPECT_EQ(block.size, m.bytesNeeded()) << m.name;
        }
        const std::vector<std::uint8_t>* built = memberData(m.name);
        ASSERT_NE(built, nullptr) << m.name;
        // Has to hold before the comparison below, which reads as many bytes from the block as
        // were built.
        ASSERT_EQ(block.size, built->size()) << m.name;
        EXPECT_TRUE(std::equal(built->begin(), built->end(), block.data.get())) << m.name;
    }
}

TEST_F(ArchiveContent, EveryBuildMakesTheSameBytes) {
    std::string error;
    // A second build in this process, compared with the one the fixture holds. The count is
    // checked first because both lists are indexed together.
    const std::vector<content::Member> again = content::buildMembers(error);
    ASSERT_EQ(again.size(), builtContent().members.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].data, builtContent().members[i].data) << again[i].name;
    EXPECT_EQ(content::buildTune(error), builtContent().tune);
    EXPECT_EQ(readFile(dir_ + "/zavora.xm"), builtContent().tune);
    // The files the build made in its run directory, by another process.
    const std::vector<std::uint8_t> made = readFile(std::string(VROK_RUN_DIR) + "/ridazu.rar");
    // Without that directory's archive only the last two comparisons are skipped; those above have
    // already run.
    if (made.empty()) GTEST_SKIP() << "no archive in " << VROK_RUN_DIR;
    EXPECT_EQ(made, readFile(archivePath()));
    EXPECT_EQ(readFile(std::string(VROK_RUN_DIR) + "/zavora.xm"), builtContent().tune);
}

}  // namespace

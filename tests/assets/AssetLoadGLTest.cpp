/*
 * Loads textures and meshes from a small archive written for each test and checks both the objects
 * built and the record of failures. SetUp stores two whole members and two damaged ones, makes
 * that archive current and empties the record; the loaders are then given only a member name,
 * since the archive and the first failure are state kept between calls. The plain tests at the end
 * need no GL context: they check the default archive name and the table of show members.
 */
#include "assets/AssetLoad.h"

#include "assets/ShowMembers.h"

#include "AssetTestSupport.h"

#include <cstring>

using namespace assettest;

namespace {

const char kCube[] =
    "1 Mesh VCount 3 FCount 1 VList 0 0 0 1 0 0 0 1 0 NList 0 0 1 0 0 1 0 0 1 FList 3 0 0 0 1 0 0 2 0 0";

class AssetLoadGL : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        Bytes image(64 * 64 * 3, 77);
        // One byte under the 12288 that a 64 x 64 image of 3 components needs, so a loader that
        // accepts it would have to read past the data.
        Bytes shortImage(64 * 64 * 3 - 1, 77);
        path_ = tempPath("assetload.rar");
        writeBytes(path_, archiveOf({{"texture_envmap.raw", image},
                                     {"short.raw", shortImage},
                                     {"sky.w", bytesOf(kCube)},
                                     {"bad.w", bytesOf("1 Mesh VCount 3 FCount 1 VList 0 0")}}));
        // path_ is a fixture member, so the pointer handed over here stays valid until TearDown
        // resets the archive.
        setAssetArchive(path_.c_str());
        clearAssetFailures();
    }
    void TearDown() override {
        // The current archive outlasts the fixture, and TheShowsArchiveIsTheDefault expects the
        // default name even when it runs after these tests in the same process.
        setAssetArchive(nullptr);
        clearAssetFailures();
        GLTest::TearDown();
    }
    std::string path_;
};

TEST_F(AssetLoadGL, GoodMembersBuildTexturesAndMeshes) {
    Texture* texture = loadTexture("texture_envmap.raw", 64, 3, true);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels[64 * 64 * 3 - 1], 77);
    // The member is stored as "sky.w"; asking in capitals shows that the lookup ignores case.
    Mesh* mesh = loadMesh("SKY.W");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->faceCount, 1);
    EXPECT_EQ(firstAssetFailure(), nullptr);
    delete texture;
    delete mesh;
}

struct FailureRow {
    const char* member;
    bool mesh;
};

TEST_F(AssetLoadGL, MissingOrDamagedMembersGiveStandInsAndAreRecorded) {
    const FailureRow rows[] = {{"texture_chat.raw", false}, {"short.raw", false}, {"tunnel.w", true}, {"bad.w", true}};
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.member);
        // Only the first failure is kept, so without this the second row would still report the
        // first row's member.
        clearAssetFailures();
        if (row.mesh) {
            Mesh* mesh = loadMesh(row.member);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->vertexCount, 0);
            EXPECT_EQ(mesh->faceCount, 0);
        } else {
            Texture* texture = loadTexture(row.member, 64, 3, true);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->edge, 64);
            EXPECT_EQ(Bytes(texture->pixels, texture->pixels + 64 * 64 * 3), Bytes(64 * 64 * 3, 0));
        }
        ASSERT_NE(firstAssetFailure(), nullptr);
        EXPECT_STREQ(firstAssetFailure(), row.member);
    }
}

TEST_F(AssetLoadGL, TheFirstFailureIsKeptUntilCleared) {
    delete loadTexture("missing_one.raw", 64, 3, true);
    delete loadMesh("missing_two.w");
    // A load that succeeds in between must not wipe or replace the recorded failure.
    delete loadTexture("texture_envmap.raw", 64, 3, true);
    EXPECT_STREQ(firstAssetFailure(), "missing_one.raw");
    clearAssetFailures();
    EXPECT_EQ(firstAssetFailure(), nullptr);
}

TEST(AssetLoad, TheShowsArchiveIsTheDefault) { EXPECT_STREQ(assetArchive(), "ridazu.rar"); }

TEST(ShowMembers, TableHoldsTheImagesAndMeshesOfTheShow) {
    int images = 0;
    std::uint64_t imageBytes = 0;
    for (const ShowMember& member : kShowMembers) {
        if (member.isImage()) {
            ++images;
            imageBytes += member.bytesNeeded();
            EXPECT_NE(std::strstr(member.name, ".raw"), nullptr) << member.name;
        } else {
            EXPECT_NE(std::strstr(member.name, ".w"), nullptr) << member.name;
        }
        // Comparing addresses, not names, also proves that no earlier entry answers to the same
        // name.
        EXPECT_EQ(findShowMember(member.name), &member);
    }
    EXPECT_EQ(images, 27);
    // 19 images of 512 x 512 x 3, one of 512 x 512 x 4, six of 256 x 256 x 3 and one of 64 x 64 x 3.
    EXPECT_EQ(imageBytes, 19u * 786432 + 1048576 + 6u * 196608 + 12288);
    EXPECT_EQ(findShowMember("tivali.raw")->components, 4);
    EXPECT_EQ(findShowMember("texture_envmap.raw")->bytesNeeded(), 12288u);
    EXPECT_EQ(findShowMember("nothing.raw"), nullptr);
}

}  // namespace

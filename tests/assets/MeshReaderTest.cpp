/*
 * Checks what readMeshText makes of whole mesh texts, without any GL. The tests go through two
 * helpers, one that expects the read to succeed and returns the mesh, and one that expects it to
 * fail and returns the problem text. The cases run from a plain square, through odd spacing and
 * stray tokens that shift or skip values, to texts that must be refused with a message naming the
 * place.
 */
#include "assets/MeshText.h"

#include "AssetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The worked example: a square of one quadrilateral and one triangle.
std::string square(const char* lineEnd) { return assettest::squareMeshText(lineEnd); }

// A failed read is reported with its problem text but does not end the test, because the ASSERT
// macros cannot be used in a function that returns a value. The caller goes on with whatever mesh
// came back.
MeshText read(const std::string& text) {
    MeshText mesh;
    std::string problem;
    EXPECT_TRUE(readMeshText(text.data(), text.size(), mesh, problem)) << problem;
    return mesh;
}

// Also checks that a refused text leaves no vertex or face array behind in the mesh.
std::string refusal(const std::string& text) {
    MeshText mesh;
    std::string problem;
    EXPECT_FALSE(readMeshText(text.data(), text.size(), mesh, problem)) << text;
    EXPECT_EQ(mesh.vertices, nullptr);
    EXPECT_EQ(mesh.faces, nullptr);
    return problem;
}

void expectSameMesh(const MeshText& a, const MeshText& b) {
    // The counts must agree before the loops run, since both meshes are indexed up to the counts
    // of a. A failing ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    ASSERT_EQ(a.faceCount, b.faceCount);
    for (int i = 0; i < a.vertexCount; ++i) {
        // Comparing bytes is stricter than comparing floats with ==: 0.0 and -0.0 would count as
        // different here.
        EXPECT_EQ(std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(MeshVector)), 0) << i;
        EXPECT_EQ(std::memcmp(&a.normals[i], &b.normals[i], sizeof(MeshVector)), 0) << i;
    }
    for (int f = 0; f < a.faceCount; ++f) EXPECT_EQ(std::memcmp(&a.faces[f], &b.faces[f], sizeof(MeshFace)), 0) << f;
}

TEST(MeshReader, WorkedExampleReadsAsTheTableSays) {
    MeshText mesh = read(square("\r\n"));
    ASSERT_EQ(mesh.vertexCount, 4);
    ASSERT_EQ(mesh.faceCount, 2);
    const float xyz[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.vertices[i].x, xyz[i][0]);
        EXPECT_EQ(mesh.vertices[i].y, xyz[i][1]);
        EXPECT_EQ(mesh.vertices[i].z, xyz[i][2]);
        EXPECT_EQ(mesh.normals[i].x, 0.0f);
        EXPECT_EQ(mesh.normals[i].z, 1.0f);
        EXPECT_EQ(mesh.normals[i].w, 1.0f);
    }
    const MeshFace& quad = mesh.faces[0];
    EXPECT_EQ(std::vector<int>(quad.corners, quad.corners + 4), (std::vector<int>{0, 1, 2, 3}));
    // The second coordinate is kept as 1 minus the value in the text, so a corner written with v 0
    // reads back as 1.
    const float quadUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(quad.texCoords[k][0], quadUv[k][0]);
        EXPECT_EQ(quad.texCoords[k][1], quadUv[k][1]);
    }
    const MeshFace& triangle = mesh.faces[1];
    // A triangle still has four corner slots, and -1 in the last one marks it as having three.
    EXPECT_EQ(std::vector<int>(triangle.corners, triangle.corners + 4), (std::vector<int>{0, 2, 3, -1}));
}

TEST(MeshReader, LineFeedAndCarriageReturnLineFeedGiveTheSameMesh) {
    expectSameMesh(read(square("\n")), read(square("\r\n")));
}

TEST(MeshReader, TwoSpacesGiveAnEmptyTokenThatShiftsTheValues) {
    // The vertex takes the tokens "1", "" and "2". The empty token reads as 0 and fills y, which
    // pushes the 2 into z.
    MeshText mesh = read("1 Mesh VCount 1 FCount 0 VList 1  2 3 NList 0 0 1 FList");
    EXPECT_EQ(mesh.vertices[0].x, 1.0f);
    EXPECT_EQ(mesh.vertices[0].y, 0.0f);
    EXPECT_EQ(mesh.vertices[0].z, 2.0f);
    EXPECT_EQ(mesh.normals[0].z, 1.0f);  // the "3" was passed over on the way to NList
}

TEST(MeshReader, NearKeywordsAndStrayTokensArePassedOver) {
    // The first "Mesh" is the header, "mesh" fails on its case, and the second "Mesh" is the
    // keyword. "name", "VCount:" and "vcount" are then skipped on the way to VCount. In the face
    // list "x", "7" and "-3" are no corner counts, so the face starts at the 3.
    const std::string text =
        "Mesh mesh Mesh name VCount: vcount VCount 3 FCount 1 VList 0 0 0 1 0 0 0 1 0 "
        "NList 0 0 0 0 0 5 0 3 4 FList x 7 -3 3 0 0.5 0.25 1 1 1 2 0 0";
    MeshText mesh = read(text);
    ASSERT_EQ(mesh.vertexCount, 3);
    ASSERT_EQ(mesh.faceCount, 1);
    EXPECT_EQ(mesh.normals[0].x, 0.0f);  // a zero normal stays zero, w 1
    EXPECT_EQ(mesh.normals[0].w, 1.0f);
    // Normals are brought to unit length: (0, 0, 5) becomes (0, 0, 1), and (0, 3, 4), whose length
    // is 5, becomes (0, 0.6, 0.8).
    EXPECT_EQ(mesh.normals[1].z, 1.0f);
    EXPECT_FLOAT_EQ(mesh.normals[2].y, 0.6f);
    EXPECT_FLOAT_EQ(mesh.normals[2].z, 0.8f);
    EXPECT_EQ(mesh.faces[0].corners[3], -1);
    EXPECT_EQ(mesh.faces[0].texCoords[0][0], 0.5f);
    EXPECT_EQ(mesh.faces[0].texCoords[0][1], 0.75f);  // 1 - 0.25
}

TEST(MeshReader, StrayCornerCountBetweenFacesStartsTheNextFace) {
    // Face 0 takes ten tokens, its count and three groups of index, u and v. Five vertices are
    // declared so that index 4 in the next face is in range.
    MeshText mesh = read(
        "1 Mesh VCount 5 FCount 2 VList 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
        "NList 0 0 1 0 0 1 0 0 1 0 0 1 0 0 1 FList 3 0 0 0 1 0 0 2 0 0 3 4 0 0 1 0 0 2 0 0");
    EXPECT_EQ(mesh.faces[1].corners[0], 4);  // the "4" is an index: the stray "3" began the face
    EXPECT_EQ(mesh.faces[1].corners[2], 2);
    EXPECT_EQ(mesh.faces[1].corners[3], -1);
}

TEST(MeshReader, QuadrilateralWithFourthIndexMinusOneIsATriangle) {
    // All four groups are present, but -1 as the fourth index is the same mark that a three-corner
    // face carries, so the face also passes the index check against 3 vertices.
    MeshText mesh = read(
        "1 Mesh VCount 3 FCount 1 VList 0 0 0 0 0 0 0 0 0 NList 0 0 1 0 0 1 0 0 1 FList "
        "4 0 0 0 1 0 0 2 0 0 -1 0 0");
    EXPECT_EQ(mesh.faces[0].corners[3], -1);
    EXPECT_TRUE(meshFaceIndicesValid(mesh.faces[0], 3));
}

TEST(MeshReader, EmptyListsStillNeedTheirKeywords) {
    MeshText mesh = read("0 Mesh VCount 0 FCount 0 VList NList FList");
    EXPECT_EQ(mesh.vertexCount, 0);
    EXPECT_EQ(mesh.faceCount, 0);
    // Each problem text has to name the keyword that was not found, even though the list it
    // introduces would be empty.
    EXPECT_NE(refusal("0 Mesh VCount 0 FCount 0 VList FList").find("NList"), std::string::npos);
    EXPECT_NE(refusal("0 Mesh VCount 0 FCount 0 VList NList").find("FList"), std::string::npos);
}

TEST(MeshReader, AFirstTokenMeshIsTheHeader) {
    // The first token is taken as the header even when it reads "Mesh", so the keyword has to come
    // once more after it.
    EXPECT_NE(refusal("Mesh VCount 0 FCount 0 VList NList FList").find("Mesh"), std::string::npos);
    read("Mesh Mesh VCount 0 FCount 0 VList NList FList");
}

// The problem text only has to contain problemPart somewhere, so a row pins down the place or
// limit that is named and leaves the rest of the wording free.
struct RefusalRow {
    const char* what;
    std::string text;
    const char* problemPart;
};

TEST(MeshReader, RefusesTextsItCouldOnlyDrawWithGarbage) {
    const std::string full = square("\n");
    // The index rows all have three vertices, so 0 to 2 are valid and 3 is one too many, in the
    // fourth corner as well. A -1 is refused as the first corner although it is accepted as the
    // fourth.
    const RefusalRow rows[] = {
        {"empty", "", "text ends"},
        {"ends in the vertex list", full.substr(0, full.find("1 1 0")), "vertex list"},
        {"ends in the normal list", full.substr(0, full.find("NList") + 12), "normal list"},
        {"ends in a face", full.substr(0, full.size() - 4), "face 1"},
        {"ends after VCount", "1 Mesh VCount", "after VCount"},
        {"lacks Mesh", "1 VCount 0 FCount 0 VList NList FList", "Mesh"},
        {"lacks FCount", "1 Mesh VCount 0 VList NList FList", "FCount"},
        {"lacks VList", "1 Mesh VCount 0 FCount 0 NList FList", "VList"},
        {"40-character token", "1 Mesh " + std::string(40, '7') + " VCount 0 FCount 0 VList NList FList", "27"},
        {"vertex -2",
         "1 Mesh VCount 3 FCount 1 VList 0 0 0 0 0 0 0 0 0 NList 0 0 1 0 0 1 0 0 1 FList "
         "3 0 0 0 -2 0 0 2 0 0",
         "face 0"},
        {"vertex V",
         "1 Mesh VCount 3 FCount 1 VList 0 0 0 0 0 0 0 0 0 NList 0 0 1 0 0 1 0 0 1 FList "
         "3 0 0 0 1 0 0 3 0 0",
         "face 0"},
        {"fourth corner V",
         "1 Mesh VCount 3 FCount 1 VList 0 0 0 0 0 0 0 0 0 NList 0 0 1 0 0 1 0 0 1 FList "
         "4 0 0 0 1 0 0 2 0 0 3 0 0",
         "face 0"},
        {"first corner -1",
         "1 Mesh VCount 3 FCount 1 VList 0 0 0 0 0 0 0 0 0 NList 0 0 1 0 0 1 0 0 1 FList "
         "3 -1 0 0 1 0 0 2 0 0",
         "face 0"},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_NE(refusal(row.text).find(row.problemPart), std::string::npos);
    }
    MeshText mesh;
    std::string problem;
    // A null text must be refused even when the length claims ten characters.
    EXPECT_FALSE(readMeshText(nullptr, 10, mesh, problem));
}

}  // namespace

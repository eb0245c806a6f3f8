/*
 * Builds meshes from text under a live GL context, draws them and compares the triangles that GL
 * feedback returns, so the compiled display list is judged by its output. Meshes are made both
 * from raw text and from a MeshText that was read beforehand.
 */
#include "assets/Mesh.h"
#include "assets/MeshText.h"

#include "AssetTestSupport.h"

using namespace assettest;

namespace {

std::vector<Triangle> feedbackOf(Mesh& mesh) {
    return assettest::feedbackOf([&mesh] { mesh.draw(); });
}

class MeshGL : public GLTest {};

TEST_F(MeshGL, WorkedExampleCompilesToThreeTriangles) {
    const FedVertex v0{-1, -1, 0, 1}, v1{1, -1, 1, 1}, v2{1, 1, 1, 0}, v3{-1, 1, 0, 0};
    // Face 1 has the same corners with coordinates (0, 0), (1, 1), (0, 1), v flipped.
    const FedVertex w0{-1, -1, 0, 1}, w2{1, 1, 1, 0}, w3{-1, 1, 0, 0};
    const std::vector<Triangle> expected = {{v0, v1, v2}, {v0, v2, v3}, {w0, w2, w3}};
    for (const char* lineEnd : {"\n", "\r\n"}) {
        std::string text = assettest::squareMeshText(lineEnd);
        Mesh mesh(text.data(), text.size());
        EXPECT_NE(mesh.displayList, 0u);
        EXPECT_EQ(mesh.vertexCount, 4);
        EXPECT_EQ(mesh.faceCount, 2);
        EXPECT_EQ(feedbackOf(mesh), expected);
    }
}

TEST_F(MeshGL, RefusedTextGivesAnEmptyMeshWithAnEmptyList) {
    // The first text stops inside its vertex list, the second is empty, and the third names vertex
    // 3 where only 0 to 2 exist.
    const std::string texts[] = {"1 Mesh VCount 4 FCount 2 VList -1", "",
                                 "1 Mesh VCount 3 FCount 1 VList "
                                 "0 0 0 0 0 0 0 0 0 NList 0 0 1 0 0 1 0 0 1 FList 3 0 0 0 1 0 0 3 0 0"};
    for (const std::string& text : texts) {
        Mesh mesh(text.data(), text.size());
        EXPECT_EQ(mesh.vertexCount, 0);
        EXPECT_EQ(mesh.faceCount, 0);
        EXPECT_NE(mesh.displayList, 0u);
        EXPECT_TRUE(feedbackOf(mesh).empty());
    }
}

TEST_F(MeshGL, FaceBuiltByHandWithABadIndexIsLeftOut) {
    MeshText text;
    std::string problem;
    const std::string good =
        "1 Mesh VCount 3 FCount 1 VList 0 0 0 1 0 0 0 1 0 NList 0 0 1 0 0 1 0 0 1 FList "
        "3 0 0 0 1 0 0 2 0 0";
    ASSERT_TRUE(readMeshText(good.data(), good.size(), text, problem));
    // The text itself reads well, so the bad index is planted afterwards: with 3 vertices, 3 is
    // one past the last. Building the mesh has to drop the face without help from the reader.
    text.faces[0].corners[2] = 3;
    Mesh mesh(std::move(text));
    EXPECT_TRUE(feedbackOf(mesh).empty());
}

}  // namespace

// The meshes, read back through the show's own reader: clean text, valid
// indices, unit normals, coordinates inside the picture, faces that look
// where the scene's viewer is, and the sizes the scenes place them at.
#include "ContentFixture.h"

#include "assets/MeshText.h"
#include "tools/content/geometry/Math3D.h"
#include "tools/content/meshes/Meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using content::Vec3;

namespace {

MeshText readMember(const char* name) {
    MeshText mesh;
    const std::vector<std::uint8_t>* data = memberData(name);
    std::string problem;
    if (data == nullptr || !readMeshText(reinterpret_cast<const char*>(data->data()), data->size(), mesh, problem)) {
        ADD_FAILURE() << name << ": " << problem;
    }
    return mesh;
}

Vec3 position(const MeshText& m, int index) {
    const MeshVector& v = m.vertices[static_cast<std::size_t>(index)];
    return {v.x, v.y, v.z};
}

// The face's normal by its winding: counter-clockwise is front.
Vec3 windingNormal(const MeshText& m, const MeshFace& f) {
    const int n = f.corners[3] == -1 ? 3 : 4;
    Vec3 sum{};
    for (int k = 0; k < n; ++k)
        sum = sum + content::cross(position(m, f.corners[k]), position(m, f.corners[(k + 1) % n]));
    return sum;
}

Vec3 centroid(const MeshText& m, const MeshFace& f) {
    const int n = f.corners[3] == -1 ? 3 : 4;
    Vec3 sum{};
    for (int k = 0; k < n; ++k) sum = sum + position(m, f.corners[k]);
    return sum * (1.0f / static_cast<float>(n));
}

// Counts the faces whose front does not look at `eye(face centre)`.
template <class F>
int facesLookingAway(const MeshText& m, F&& eye) {
    int away = 0;
    for (std::size_t i = 0; i < m.faceCount; ++i) {
        const Vec3 c = centroid(m, m.faces[i]);
        away += content::dot(windingNormal(m, m.faces[i]), eye(c) - c) <= 0.0f;
    }
    return away;
}

TEST(MeshContent, EveryMeshReadsCleanlyWithValidIndicesAndUnitNormals) {
    ASSERT_TRUE(builtContent().error.empty()) << builtContent().error;
    for (const content::MeshAsset& asset : content::meshAssets()) {
        const std::vector<std::uint8_t>* data = memberData(asset.name);
        ASSERT_NE(data, nullptr) << asset.name;
        const std::string text(data->begin(), data->end());
        EXPECT_EQ(text.find('\r'), std::string::npos) << asset.name;
        EXPECT_EQ(text.find("  "), std::string::npos) << asset.name;
        EXPECT_EQ(text.find(" \n"), std::string::npos) << asset.name;
        const MeshText m = readMember(asset.name);
        const content::MeshBuilder built = asset.make();
        EXPECT_EQ(m.vertexCount, built.positions().size()) << asset.name;
        EXPECT_EQ(m.faceCount, built.faces().size()) << asset.name;
        for (const Vec3& n : built.normals()) ASSERT_NEAR(content::length(n), 1.0f, 1e-4f) << asset.name;
        for (std::size_t i = 0; i < m.faceCount; ++i) {
            ASSERT_TRUE(meshFaceIndicesValid(m.faces[i], m.vertexCount)) << asset.name << " face " << i;
            const int n = m.faces[i].corners[3] == -1 ? 3 : 4;
            for (int k = 0; k < n; ++k) {
                // Every texture of the show is clamped: coordinates stay inside the picture.
                EXPECT_GE(m.faces[i].texCoords[k][0], 0.0f);
                EXPECT_LE(m.faces[i].texCoords[k][0], 1.0f);
                EXPECT_GE(m.faces[i].texCoords[k][1], 0.0f);
                EXPECT_LE(m.faces[i].texCoords[k][1], 1.0f);
            }
        }
    }
}

TEST(MeshContent, PlanetIsAUnitGlobeFacingOutwards) {
    const MeshText m = readMember("planete.w");
    for (std::size_t i = 0; i < m.vertexCount; ++i)
        ASSERT_NEAR(content::length(position(m, static_cast<int>(i))), 1.0f, 1e-4f);
    EXPECT_EQ(facesLookingAway(m, [](Vec3 c) { return c * 2.0f; }), 0);
}

TEST(MeshContent, SkyFacesTheViewerAtItsCentre) {
    const MeshText m = readMember("sky.w");
    EXPECT_EQ(facesLookingAway(m, [](Vec3) { return Vec3{0, 0, 0}; }), 0);
    for (std::size_t i = 0; i < m.vertexCount; ++i) ASSERT_GT(content::length(position(m, static_cast<int>(i))), 30.0f);
}

// The star tile's edges join only if no face shows it mirrored: with every
// face looking at the centre, the picture must wind the same way on all.
TEST(MeshContent, SkyShowsItsTileTheSameWayRoundOnEveryFace) {
    const MeshText m = readMember("sky.w");
    int positive = 0, negative = 0;
    for (std::size_t i = 0; i < m.faceCount; ++i) {
        const MeshFace& f = m.faces[i];
        const int n = f.corners[3] == -1 ? 3 : 4;
        float area = 0.0f;
        for (int k = 0; k < n; ++k) {
            const float* p = f.texCoords[k];
            const float* q = f.texCoords[(k + 1) % n];
            area += p[0] * q[1] - q[0] * p[1];
        }
        (area > 0.0f ? positive : negative) += 1;
    }
    EXPECT_GT(positive + negative, 0);
    EXPECT_EQ(std::min(positive, negative), 0);
}

TEST(MeshContent, TunnelFacesTheMiddleOfItsTube) {
    const MeshText m = readMember("tunnel.w");
    const auto ringPoint = [](Vec3 p) {
        const float k = content::kTunnelRing / std::hypot(p.y, p.z);
        return Vec3{0, p.y * k, p.z * k};
    };
    for (std::size_t i = 0; i < m.vertexCount; ++i) {
        const Vec3 p = position(m, static_cast<int>(i));
        ASSERT_NEAR(content::length(p - ringPoint(p)), content::kTunnelTube, 1e-3f);
    }
    EXPECT_EQ(facesLookingAway(m, ringPoint), 0);
    // The scene sets it 22 above the eye at scale 2: the eye is on the ring.
    EXPECT_FLOAT_EQ(2.0f * content::kTunnelRing, 22.0f);
}

TEST(MeshContent, CardShowsAFaceToEitherSideAndIsThreeWide) {
    const MeshText m = readMember("brindolet.w");
    float front = 0, back = 0, lo = 1e9f, hi = -1e9f;
    for (std::size_t i = 0; i < m.faceCount; ++i) {
        const Vec3 n = windingNormal(m, m.faces[i]);
        (n.z > 0 ? front : back) += std::fabs(n.z);
    }
    for (std::size_t i = 0; i < m.vertexCount; ++i)
        lo = std::min(lo, m.vertices[i].x), hi = std::max(hi, m.vertices[i].x);
    EXPECT_GT(front, 1.0f);
    EXPECT_FLOAT_EQ(front, back);
    EXPECT_NEAR(hi - lo, 3.0f, 0.01f);
}

// Closed bodies: the winding encloses a positive volume when faces look out.
float signedVolume(const MeshText& m) {
    double volume = 0.0;
    for (std::size_t i = 0; i < m.faceCount; ++i) {
        const MeshFace& f = m.faces[i];
        const int n = f.corners[3] == -1 ? 3 : 4;
        for (int k = 1; k + 1 < n; ++k) {
            volume += content::dot(position(m, f.corners[0]),
                                   content::cross(position(m, f.corners[k]), position(m, f.corners[k + 1]))) /
                      6.0;
        }
    }
    return static_cast<float>(volume);
}

// The mesh as the scene places it on its planet: the node's turn about X,
// then its position over the planet's centre.
struct Placement {
    const char* name;
    Vec3 position;
    float turnX;
};

TEST(MeshContent, FiguresStandOnTheirPlanetAndLookOutwards) {
    const Placement cases[] = {{"palmier.w", {0.04f, 1.33f, 0}, 0.0f},
                               {"ville.w", {0, 1.13f, 0}, -90.0f},
                               {"chat.w", {-0.32f, 1.95f, 0.25f}, -99.61f}};
    for (const Placement& c : cases) {
        const MeshText m = readMember(c.name);
        EXPECT_GT(signedVolume(m), 0.0f) << c.name;
        const content::Mat4 place =
            content::Mat4::translation(c.position) * content::Mat4::rotation(c.turnX, {1, 0, 0});
        float nearest = 1e9f, farthest = 0.0f;
        for (std::size_t i = 0; i < m.vertexCount; ++i) {
            const float r = content::length(place.point(position(m, static_cast<int>(i))));
            nearest = std::min(nearest, r), farthest = std::max(farthest, r);
        }
        // Rooted at the surface (radius 1), standing 0.5 to 1 unit tall.
        EXPECT_GT(nearest, 0.9f) << c.name;
        EXPECT_LT(nearest, 1.01f) << c.name;
        EXPECT_GT(farthest - 1.0f, 0.5f) << c.name;
        EXPECT_LT(farthest - 1.0f, 1.05f) << c.name;
    }
}

TEST(MeshContent, CandyIsAClosedSweetAboutTwoUnitsLong) {
    const MeshText m = readMember("vudurer.w");
    EXPECT_GT(signedVolume(m), 0.0f);
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t i = 0; i < m.vertexCount; ++i)
        lo = std::min(lo, m.vertices[i].x), hi = std::max(hi, m.vertices[i].x);
    EXPECT_GE(hi - lo, 1.5f);
    EXPECT_LE(hi - lo, 2.0f);
}

}  // namespace

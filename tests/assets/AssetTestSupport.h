// Small helpers shared by the asset tests: paths, files, archives in memory,
// and a GL context on the headless back end.
#pragma once

#include "assets/Multitexture.h"
#include "assets/RarFormat.h"
#include "platform/headless/Headless.h"
#include "tools/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace assettest {

using Bytes = std::vector<std::uint8_t>;

// The path of a RAR fixture of tests/fixtures/rar. One that is not there
// fails the running test, saying so, whatever the test does with the path.
inline std::string fixture(const std::string& name) {
    const std::string path = std::string(VROK_FIXTURES_DIR) + "/" + name;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        ADD_FAILURE() << "RAR fixture not found: " << path << " (the fixtures are kept in tests/fixtures/rar)";
    return path;
}

// A file name of its own for the running test, so that tests run in parallel
// never share a file.
inline std::string tempPath(const std::string& name) {
    std::string test = "none";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : test)
        if (c == '/') c = '_';
    return ::testing::TempDir() + "vrok_assets_" + test + "_" + name;
}

inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The worked example of the mesh text: a square of one quadrilateral and one
// triangle, its lines ended by `lineEnd`.
inline std::string squareMeshText(const char* lineEnd) {
    const char* const lines[] = {"1",
                                 "Mesh",
                                 "VCount 4",
                                 "FCount 2",
                                 "VList",
                                 "-1 -1 0",
                                 "1 -1 0",
                                 "1 1 0",
                                 "-1 1 0",
                                 "NList",
                                 "0 0 2",
                                 "0 0 1",
                                 "0 0 1",
                                 "0 0 1",
                                 "FList",
                                 "4 0 0 0 1 1 0 2 1 1 3 0 1",
                                 "3 0 0 0 2 1 1 3 0 1"};
    std::string text;
    for (const char* line : lines) text += std::string(line) + lineEnd;
    return text;
}

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes archiveOf(const std::vector<rar::Member>& members) { return rar::writeArchive(members); }

// Reads from `bytes`, which must outlive the source.
inline rarfmt::BlockSource memorySource(const Bytes& bytes) { return rarfmt::memorySource(bytes.data(), bytes.size()); }

// Changes the file header of member `index` and seals its header CRC again.
inline void patchMember(Bytes& archive, std::size_t index, const std::function<void(std::uint8_t*)>& change) {
    rarfmt::Listing listing = rarfmt::listArchive(archive.data(), archive.size());
    ASSERT_LT(index, listing.members.size());
    std::uint8_t* header = archive.data() + listing.members[index].offset;
    change(header);
    std::uint16_t crc = rarfmt::headerCrc(header, header[5] | (header[6] << 8));
    header[0] = static_cast<std::uint8_t>(crc);
    header[1] = static_cast<std::uint8_t>(crc >> 8);
}

// Gives the file header of member `index` the large-size flag, with
// `packSize` and `unpSize` as its 64-bit sizes (the data stays as it was),
// and seals its header CRC again.
inline void setLargeSizes(Bytes& archive, std::size_t index, std::uint64_t packSize, std::uint64_t unpSize) {
    rarfmt::Listing listing = rarfmt::listArchive(archive.data(), archive.size());
    ASSERT_LT(index, listing.members.size());
    const auto at = static_cast<std::ptrdiff_t>(listing.members[index].offset);
    const auto high = [](std::uint64_t v) { return static_cast<std::uint32_t>(v >> 32); };
    const std::uint32_t highs[2] = {high(packSize), high(unpSize)};
    Bytes extra;
    for (std::uint32_t v : highs)
        for (int shift = 0; shift < 32; shift += 8) extra.push_back(static_cast<std::uint8_t>(v >> shift));
    archive.insert(archive.begin() + at + rarfmt::kFileHeaderFixedSize, extra.begin(), extra.end());
    std::uint8_t* header = archive.data() + at;
    const std::uint16_t flags = static_cast<std::uint16_t>((header[3] | (header[4] << 8)) | rarfmt::kFileLarge);
    const std::uint16_t headSize = static_cast<std::uint16_t>((header[5] | (header[6] << 8)) + extra.size());
    const std::uint64_t lows[2] = {packSize, unpSize};
    header[3] = static_cast<std::uint8_t>(flags), header[4] = static_cast<std::uint8_t>(flags >> 8);
    header[5] = static_cast<std::uint8_t>(headSize), header[6] = static_cast<std::uint8_t>(headSize >> 8);
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 4; ++b) header[7 + 4 * i + b] = static_cast<std::uint8_t>(lows[i] >> (8 * b));
    const std::uint16_t crc = rarfmt::headerCrc(header, headSize);
    header[0] = static_cast<std::uint8_t>(crc);
    header[1] = static_cast<std::uint8_t>(crc >> 8);
}

// Puts `field` in the name field of member `index` (an 8-bit name and,
// after a zero, any Unicode form), with the Unicode flag when `unicode`,
// and seals its header CRC again; what follows the name stays.
inline void setNameField(Bytes& archive, std::size_t index, const std::string& field, bool unicode) {
    rarfmt::Listing listing = rarfmt::listArchive(archive.data(), archive.size());
    ASSERT_LT(index, listing.members.size());
    const auto at = static_cast<std::ptrdiff_t>(listing.members[index].offset);
    std::uint8_t* header = archive.data() + at;
    std::uint16_t flags = static_cast<std::uint16_t>(header[3] | (header[4] << 8));
    const std::size_t oldSize = header[26] | (header[27] << 8);
    const std::ptrdiff_t nameAt = at + static_cast<std::ptrdiff_t>(rarfmt::kFileHeaderFixedSize) +
                                  ((flags & rarfmt::kFileLarge) ? 8 : 0);
    archive.erase(archive.begin() + nameAt, archive.begin() + nameAt + static_cast<std::ptrdiff_t>(oldSize));
    archive.insert(archive.begin() + nameAt, field.begin(), field.end());
    header = archive.data() + at;
    flags = static_cast<std::uint16_t>(unicode ? flags | rarfmt::kFileUnicodeName : flags & ~rarfmt::kFileUnicodeName);
    const std::size_t headSize = (header[5] | (header[6] << 8)) - oldSize + field.size();
    header[3] = static_cast<std::uint8_t>(flags), header[4] = static_cast<std::uint8_t>(flags >> 8);
    header[5] = static_cast<std::uint8_t>(headSize), header[6] = static_cast<std::uint8_t>(headSize >> 8);
    header[26] = static_cast<std::uint8_t>(field.size()), header[27] = static_cast<std::uint8_t>(field.size() >> 8);
    const std::uint16_t crc = rarfmt::headerCrc(header, headSize);
    header[0] = static_cast<std::uint8_t>(crc);
    header[1] = static_cast<std::uint8_t>(crc >> 8);
}

// Offset of member `index`'s data in the archive.
inline std::size_t dataOffset(const Bytes& archive, std::size_t index) {
    rarfmt::Listing listing = rarfmt::listArchive(archive.data(), archive.size());
    return static_cast<std::size_t>(listing.members.at(index).offset + listing.members.at(index).headSize);
}

// One vertex of a triangle as feedback gives it back: object x and y under
// identity matrices, and the unit-0 texture coordinates.
struct FedVertex {
    float x, y, s, t;
    bool operator==(const FedVertex& o) const { return x == o.x && y == o.y && s == o.s && t == o.t; }
};

using Triangle = std::vector<FedVertex>;

inline std::ostream& operator<<(std::ostream& out, const FedVertex& v) {
    return out << "(" << v.x << ", " << v.y << " | " << v.s << ", " << v.t << ")";
}

// Runs `draw` in feedback mode with a 2 x 2 viewport and identity matrices,
// so window coordinates are object coordinates plus 1.
inline std::vector<Triangle> feedbackOf(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(4096);
    glViewport(0, 0, 2, 2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint used = glRenderMode(GL_RENDER);
    std::vector<Triangle> triangles;
    constexpr int kFloatsPerVertex = 3 + 4 + 4;
    for (GLint i = 0; i < used;) {
        EXPECT_EQ(buffer[i], static_cast<GLfloat>(GL_POLYGON_TOKEN));
        int count = static_cast<int>(buffer[i + 1]);
        const GLfloat* v = &buffer[i + 2];
        Triangle triangle;
        for (int k = 0; k < count; ++k, v += kFloatsPerVertex) triangle.push_back({v[0] - 1, v[1] - 1, v[7], v[8]});
        triangles.push_back(triangle);
        i += 2 + count * kFloatsPerVertex;
    }
    return triangles;
}

// A current GL compatibility context with the multitexture entry points,
// made once for the test program.
class GLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool ready = headless::makeStandaloneContext(64, 64) && initMultitexture();
        ASSERT_TRUE(ready) << "no headless GL context";
    }
    void SetUp() override {
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

}  // namespace assettest

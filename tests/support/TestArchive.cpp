/*
 * Builds the show's pictures and meshes in memory and packs them into an archive on disk, and
 * writes a test tune beside it as a file of its own. The picture helpers return bare pixel rows,
 * bottom row first; the mesh helpers return text that bytes() turns into the same kind of vector,
 * so members() can list both alike. Nothing is kept between calls: each one builds its content
 * anew.
 */
#include "tests/support/TestArchive.h"

#include "tools/rar/RarWriter.h"
#include "tools/xm/TestTune.h"

#include <array>
#include <sstream>

namespace {

// Three bytes a pixel and no header, so an edge of 512 gives 512 * 512 * 3 = 786432 bytes.
std::vector<std::uint8_t> flat(int edge, Rgb colour) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(edge) * edge * 3);
    for (int i = 0; i < edge * edge; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b});
    return pixels;
}

// Bottom half one colour, top half another: shows which way up it is drawn.
std::vector<std::uint8_t> halves(int edge, Rgb bottom, Rgb top) {
    std::vector<std::uint8_t> pixels = flat(edge, bottom);
    const std::vector<std::uint8_t> upper = flat(edge, top);
    // Falls between two rows only for an even edge: for 512 it is 393216 bytes, or 256 rows of
    // 1536.
    const std::size_t half = pixels.size() / 2;
    std::copy(upper.begin() + static_cast<std::ptrdiff_t>(half), upper.end(),
              pixels.begin() + static_cast<std::ptrdiff_t>(half));
    return pixels;
}

// RGBA: the bottom half clear (its colour must never show), the top half opaque.
std::vector<std::uint8_t> clearBelow(int edge, Rgb top) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(edge) * edge * 4);
    for (int i = 0; i < edge * edge; ++i) {
        // For an edge of 512 the first 131072 pixels, 256 whole rows, get alpha 0. Their magenta
        // is unlike the picture's colour, so it stands out in a frame if alpha is ignored.
        if (i < edge * edge / 2)
            pixels.insert(pixels.end(), {255, 0, 255, 0});
        else
            pixels.insert(pixels.end(), {top.r, top.g, top.b, 255});
    }
    return pixels;
}

// Copies the characters alone, with no terminating zero.
std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A cube about the origin: vertex k has x, y, z = +-h by its bits 0, 1, 2.
// Faces wind counter-clockwise seen from outside, or from inside if `inward`.
std::string cube(float h, bool inward) {
    // Each row lists vertex numbers around one face. For +x, 1, 3, 7, 5 runs along +y and then +z,
    // and y cross z points to +x, which is outward.
    const std::array<std::array<int, 4>, 6> outward = {{
        {1, 3, 7, 5},
        {0, 4, 6, 2},  // +x, -x
        {2, 6, 7, 3},
        {0, 1, 5, 4},  // +y, -y
        {4, 5, 7, 6},
        {0, 2, 3, 1},  // +z, -z
    }};
    std::ostringstream text;
    // These counts have to agree with the loops below: eight vertices, eight normals and six
    // faces.
    text << "1\nMesh\nVCount 8\nFCount 6\nVList\n";
    // Vertex 5 is binary 101, so it is written as h, -h, h.
    for (int k = 0; k < 8; ++k) text << (k & 1 ? h : -h) << ' ' << (k & 2 ? h : -h) << ' ' << (k & 4 ? h : -h) << '\n';
    text << "NList\n";
    // One normal per vertex, along the cube's diagonal and not of unit length. They point away
    // from the origin for an inward cube too; only the winding is turned.
    for (int k = 0; k < 8; ++k) text << (k & 1 ? 1 : -1) << ' ' << (k & 2 ? 1 : -1) << ' ' << (k & 4 ? 1 : -1) << '\n';
    text << "FList\n";
    // Texture coordinates well inside the texture, away from the clamped border.
    const char* uv[4] = {"0.25 0.25", "0.75 0.25", "0.75 0.75", "0.25 0.75"};
    for (const auto& face : outward) {
        text << '4';
        // Reading the corners backwards reverses the winding: 1, 3, 7, 5 becomes 5, 7, 3, 1. The
        // texture coordinates keep their order, so the first pair goes to vertex 5 instead of 1.
        for (int c = 0; c < 4; ++c) text << ' ' << face[static_cast<std::size_t>(inward ? 3 - c : c)] << ' ' << uv[c];
        text << '\n';
    }
    return text.str();
}

// The one face is a triangle that names vertex 0 three times. It has the form of a real mesh, but
// no area, so it fills no pixels.
std::string point() {
    return "1\nMesh\nVCount 1\nFCount 1\nVList\n0 0 0\nNList\n0 1 0\nFList\n3 0 0.5 0.5 0 0.5 0.5 0 0.5 0.5\n";
}

}  // namespace

namespace testarchive {

// kCredits is in the order the tunnel shows the credits, not the order of this list, so the
// indices here run 1, 0, 2. Keep each index with its name when moving entries.
std::vector<Member> members() {
    return {
        {"loading.raw", halves(512, kLoadingBottom, kLoadingTop)},
        {"texture_titre.raw", flat(512, kTitle)},
        {"texture_titre_glow.raw", flat(512, kGlow)},
        {"texture_palmier.raw", flat(512, kFigure)},
        {"texture_ville.raw", flat(512, kFigure)},
        {"texture_planete_p.raw", flat(256, kPlanetP)},
        {"texture_planete_v.raw", flat(256, kPlanetV)},
        {"texture_planete_c.raw", flat(256, kPlanetC)},
        {"texture_nuit.raw", flat(256, kSky)},
        {"texture_chat.raw", flat(512, kFigure)},
        {"texte.raw", flat(512, kFigure)},
        {"texture_tunnel.raw", flat(256, kTunnel)},
        {"texture_envmap.raw", flat(64, kEnvMap)},
        {"texture_vudurer.raw", flat(512, kCandy)},
        {"credit_tibon.raw", flat(512, kCredits[1])},
        {"credit_famoq.raw", flat(512, kCredits[0])},
        {"credit_ruzel.raw", flat(512, kCredits[2])},
        {"texture_borealis.raw", flat(256, kBorealis)},
        {"tivali.raw", clearBelow(512, kPicture)},
        {"texture_greets_1.raw", flat(512, kGreets[0])},
        {"texture_greets_2.raw", flat(512, kGreets[1])},
        {"texture_greets_3.raw", flat(512, kGreets[2])},
        {"texture_greets_4.raw", flat(512, kGreets[3])},
        {"texture_greets_5.raw", flat(512, kGreets[4])},
        {"texture_greets_6.raw", flat(512, kGreets[5])},
        {"texture_fond_greets.raw", flat(512, kGreetsBackground)},
        {"texture_logo.raw", halves(512, kLogoBottom, kLogoTop)},
        {"palmier.w", bytes(point())},
        {"ville.w", bytes(point())},
        {"planete.w", bytes(cube(1.0f, false))},
        {"sky.w", bytes(cube(40.0f, true))},
        {"chat.w", bytes(point())},
        {"tunnel.w", bytes(cube(40.0f, true))},
        {"vudurer.w", bytes(cube(1.0f, false))},
        {"brindolet.w", bytes(cube(1.0f, false))},
    };
}

std::string write(const std::string& directory, const std::vector<Member>& list, const std::string& file) {
    std::vector<rar::Member> archive;
    for (const Member& member : list) archive.push_back({member.name, member.data});
    const std::string path = directory + "/" + file;
    // The path doubles as the success flag: an empty string tells the caller that writing failed.
    return rar::writeArchiveFile(path, archive) ? path : std::string();
}

// The file name is fixed, so two calls for one directory use the same path.
std::string write(const std::string& directory) { return write(directory, members(), "scenes-test.rar"); }

// The tune is a separate file and not an archive member; failure gives an empty string, as in
// write().
std::string writeTune(const std::string& directory, const std::string& file) {
    const std::string path = directory + "/" + file;
    return xm::writeModuleFile(path, xm::makeTestTune()) ? path : std::string();
}

}  // namespace testarchive

// The reader of the ".w" mesh text: tokens, numbers, keywords and the fixed
// order of counts and lists. Pure: no GL, no allocation per token, and no
// byte at or past the text's length is ever read. A text that the show could
// only draw with garbage is refused with a one-line reason.
#pragma once

#include "assets/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// What the reader takes from a text: the counts and the three arrays, sized
// from the counts, ready to be handed to a Mesh.
struct MeshText {
    std::uint16_t vertexCount = 0;
    std::uint16_t faceCount = 0;
    std::unique_ptr<MeshVector[]> vertices;  // x, y, z as read; w 0.0
    std::unique_ptr<MeshVector[]> normals;   // unit length (or 0, 0, 0), w 1.0
    std::unique_ptr<MeshFace[]> faces;       // v stored as 1 - v; unused corners -1 and (0, 0)
};

// Cuts the text into tokens. A token ends at the first space, tab, line feed
// or carriage return, which is consumed with it (a carriage return takes the
// character after it too); runs of separators are not merged, so each extra
// separator gives an empty token.
class MeshTokenizer {
public:
    static constexpr std::size_t kMaxToken = 27;

    enum class Result { ok, end, tooLong };

    MeshTokenizer(const char* text, std::size_t length);

    // The next token into token(). `end` when the text is used up (nothing
    // left to start a token), `tooLong` when a token has more than kMaxToken
    // characters.
    Result next();
    const char* token() const { return token_; }
    std::size_t position() const { return position_; }

private:
    const char* text_;
    std::size_t length_;
    std::size_t position_ = 0;
    char token_[kMaxToken + 1] = {};
};

// The decimal integer of the token's longest prefix of an optional sign and
// digits, 0 without one; out-of-range values wrap to 32 bits.
std::int32_t meshTokenInt(const char* token);
// The token's longest prefix that forms a decimal number (sign, digits, a
// fractional part after '.', an exponent), 0.0 without one; never locale
// dependent.
float meshTokenFloat(const char* token);

// Reads a whole text. On a refusal `out` is left empty and `problem` says why
// ("keyword VList not found", "text ends in the normal list", ...).
[[nodiscard]] bool readMeshText(const char* text, std::size_t length, MeshText& out, std::string& problem);

// True when every corner names a vertex in 0 .. vertexCount - 1; a fourth
// corner of -1 marks a triangle.
bool meshFaceIndicesValid(const MeshFace& face, std::uint16_t vertexCount);

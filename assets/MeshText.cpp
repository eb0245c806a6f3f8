/*
 * Parses mesh text in one forward pass: the tokenizer cuts tokens, the number functions convert
 * them, and MeshReader seeks keywords and fills the arrays. Each step returns false on the first
 * problem, which leaves its reason in the caller's string and ends the read. The result is built
 * aside and moved out only when complete, so a refusal never exposes half a mesh.
 */
#include "assets/MeshText.h"

#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

// A null text is treated as an empty one, so the first call to next() reports the end.
MeshTokenizer::MeshTokenizer(const char* text, std::size_t length) : text_(text), length_(text ? length : 0) {}

MeshTokenizer::Result MeshTokenizer::next() {
    if (position_ >= length_) return Result::end;
    std::size_t count = 0;
    while (position_ < length_) {
        char c = text_[position_];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A carriage return takes the next character with it, whatever it is.
            position_ += c == '\r' ? 2 : 1;
            // A carriage return as the last byte steps one past the end; position is pulled back
            // to the length.
            if (position_ > length_) position_ = length_;
            break;
        }
        // Tested before storing, so index 27 of the 28-byte buffer stays free for the terminator.
        // The position is left on the character that did not fit.
        if (count == kMaxToken) return Result::tooLong;
        token_[count++] = c;
        ++position_;
    }
    token_[count] = '\0';
    return Result::ok;
}

// Stops at the first character that is not a digit, so "12abc" gives 12, while an empty token
// gives 0.
std::int32_t meshTokenInt(const char* token) {
    const char* p = token;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Saturates like strtol on a 64-bit long, then keeps the low 32 bits.
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    for (; *p >= '0' && *p <= '9'; ++p) {
        int digit = *p - '0';
        // Tests for overflow before it can happen. With 922337203685477580 read so far, a next
        // digit of 7 still fits the 64-bit maximum, but 8 saturates. The low 32 bits of the
        // saturated value are then -1 for a positive number and 0 for a negative one.
        if (value > (kMax - digit) / 10) {
            value = negative ? std::numeric_limits<std::int64_t>::min() : kMax;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        }
        value = value * 10 + digit;
    }
    if (negative) value = -value;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The sign is taken off by hand because from_chars accepts no leading plus; a second sign then
// fails the first-character test, so "--5" gives 0.
float meshTokenFloat(const char* token) {
    const char* p = token;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Only digits or a full stop may start the number: no "inf", "nan" or hex.
    if (!((*p >= '0' && *p <= '9') || *p == '.')) return 0.0f;
    double value = 0.0;
#if defined(__cpp_lib_to_chars)
    const char* end = p + std::strlen(p);
    auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
    (void)stop;
    const bool outOfRange = error == std::errc::result_out_of_range;
    if (error != std::errc() && !outOfRange) value = 0.0;
#else
    // A C++ library without from_chars for floating point (the browser
    // build's) runs only in the "C" locale, where strtod reads the same
    // numbers; only its hexadecimal form must be kept out.
    errno = 0;
    char* stop = nullptr;
    value = (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) ? 0.0 : std::strtod(p, &stop);
    const bool outOfRange = errno == ERANGE;
    (void)stop;
#endif
    if (outOfRange) {
        // from_chars leaves the value untouched when out of range, so the exponent's sign decides:
        // "1e-999" becomes 0 and "1e999" infinity.
        const char* e = std::strpbrk(p, "eE");
        value = (e != nullptr && e[1] == '-') ? 0.0 : HUGE_VAL;
    }
    return static_cast<float>(negative ? -value : value);
}

// Only the fourth corner may be -1. With 4 vertices, corners 0, 1, 2, -1 pass, while 0, 1, 4, -1
// fail; with no vertices every face fails.
bool meshFaceIndicesValid(const MeshFace& face, std::uint16_t vertexCount) {
    for (int k = 0; k < 4; ++k) {
        std::int32_t index = face.corners[k];
        if (k == 3 && index == -1) continue;
        if (index < 0 || index >= vertexCount) return false;
    }
    return true;
}

namespace {

// One forward pass over the text; the first problem ends it.
class MeshReader {
public:
    MeshReader(const char* text, std::size_t length, std::string& problem) : tokens_(text, length), problem_(problem) {}

    bool read(MeshText& out);

private:
    bool next(const char* where);
    bool seek(const char* keyword);
    bool readCount(const char* keyword, const char* where, std::uint16_t& count);
    bool readVectors(MeshVector* list, std::uint16_t count, const char* where);
    bool readFace(MeshFace& face, int number, std::uint16_t vertexCount);
    bool fail(std::string text) {
        problem_ = std::move(text);
        return false;
    }

    MeshTokenizer tokens_;
    std::string& problem_;
    int face_ = -1;  // the face being read, for the message
};

// Once a face has been started, its number replaces `where` in the message for a text that ends
// early.
bool MeshReader::next(const char* where) {
    switch (tokens_.next()) {
    case MeshTokenizer::Result::ok:
        return true;
    case MeshTokenizer::Result::end:
        if (face_ >= 0) return fail("text ends in face " + std::to_string(face_));
        return fail(std::string("text ends ") + where);
    case MeshTokenizer::Result::tooLong:
        break;
    }
    return fail("token longer than 27 characters at byte " + std::to_string(tokens_.position()));
}

// Tokens passed over are gone for good, so the keywords must come in the order they are sought.
// The match is exact, including letter case.
bool MeshReader::seek(const char* keyword) {
    for (;;) {
        MeshTokenizer::Result result = tokens_.next();
        if (result == MeshTokenizer::Result::end) return fail(std::string("keyword ") + keyword + " not found");
        if (result == MeshTokenizer::Result::tooLong)
            return fail("token longer than 27 characters at byte " + std::to_string(tokens_.position()));
        if (std::strcmp(tokens_.token(), keyword) == 0) return true;
    }
}

bool MeshReader::readCount(const char* keyword, const char* where, std::uint16_t& count) {
    if (!seek(keyword) || !next(where)) return false;
    // Only the low 16 bits are kept: 70000 becomes 4464.
    count = static_cast<std::uint16_t>(meshTokenInt(tokens_.token()));
    return true;
}

bool MeshReader::readVectors(MeshVector* list, std::uint16_t count, const char* where) {
    for (std::uint16_t i = 0; i < count; ++i) {
        float* xyz[3] = {&list[i].x, &list[i].y, &list[i].z};
        for (float* value : xyz) {
            // An empty token counts as a value of 0.0, so two spaces between x and y make y zero
            // and push the rest along by one.
            if (!next(where)) return false;
            *value = meshTokenFloat(tokens_.token());
        }
    }
    return true;
}

void normalise(MeshVector& n) {
    double length =
        std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y + static_cast<double>(n.z) * n.z);
    float w = static_cast<float>(length);
    // A zero vector is divided by 1 and stays zero instead of becoming NaN. Otherwise (3, 0, 4)
    // has length 5 and becomes (0.6, 0, 0.8).
    if (w == 0.0f) w = 1.0f;
    n.x = static_cast<float>(static_cast<double>(n.x) / w);
    n.y = static_cast<float>(static_cast<double>(n.y) / w);
    n.z = static_cast<float>(static_cast<double>(n.z) / w);
    n.w = 1.0f;
}

bool MeshReader::readFace(MeshFace& face, int number, std::uint16_t vertexCount) {
    const char* where = "in the face list";
    face_ = number;
    std::int32_t corners = 0;
    // Tokens other than 3 or 4 are skipped, which steps over empty tokens and anything else before
    // the next face's corner count.
    while (corners != 3 && corners != 4) {
        if (!next(where)) return false;
        corners = meshTokenInt(tokens_.token());
    }
    // Filled first so that a triangle's fourth corner keeps the -1 that marks it as one.
    for (int k = 0; k < 4; ++k) face.corners[k] = -1;
    for (int k = 0; k < corners; ++k) {
        if (!next(where)) return false;
        face.corners[k] = meshTokenInt(tokens_.token());
        if (!next(where)) return false;
        face.texCoords[k][0] = meshTokenFloat(tokens_.token());
        if (!next(where)) return false;
        float v = meshTokenFloat(tokens_.token());
        face.texCoords[k][1] = static_cast<float>(1.0 - static_cast<double>(v));
    }
    // Checked here so that drawing can index the vertex array with these corners.
    if (!meshFaceIndicesValid(face, vertexCount))
        return fail("face " + std::to_string(number) + " names a vertex outside 0 .. " +
                    std::to_string(static_cast<int>(vertexCount) - 1));
    return true;
}

bool MeshReader::read(MeshText& out) {
    MeshText mesh;
    // The first token is dropped whatever it says, so a "Mesh" standing there does not satisfy the
    // seek that follows.
    if (!next("before the header")) return false;
    if (!seek("Mesh") || !readCount("VCount", "after VCount", mesh.vertexCount) ||
        !readCount("FCount", "after FCount", mesh.faceCount))
        return false;
    // The trailing parentheses zero the arrays, which gives vertices their w of 0.0 and unused
    // corners their (0, 0). Allocation failure yields null here, whereas a count of zero still
    // yields a non-null pointer.
    mesh.vertices.reset(new (std::nothrow) MeshVector[mesh.vertexCount]());
    mesh.normals.reset(new (std::nothrow) MeshVector[mesh.vertexCount]());
    mesh.faces.reset(new (std::nothrow) MeshFace[mesh.faceCount]());
    if (!mesh.vertices || !mesh.normals || !mesh.faces) return fail("out of memory");
    if (!seek("VList") || !readVectors(mesh.vertices.get(), mesh.vertexCount, "in the vertex list")) return false;
    if (!seek("NList") || !readVectors(mesh.normals.get(), mesh.vertexCount, "in the normal list")) return false;
    // Runs after the whole list is read; it also sets each normal's w to 1.0.
    for (std::uint16_t i = 0; i < mesh.vertexCount; ++i) normalise(mesh.normals[i]);
    if (!seek("FList")) return false;
    for (std::uint16_t f = 0; f < mesh.faceCount; ++f) {
        if (!readFace(mesh.faces[f], f, mesh.vertexCount)) return false;
    }
    out = std::move(mesh);
    return true;
}

}  // namespace

bool readMeshText(const char* text, std::size_t length, MeshText& out, std::string& problem) {
    out = MeshText{};
    problem.clear();
    MeshReader reader(text, length, problem);
    return reader.read(out);
}

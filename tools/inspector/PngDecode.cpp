// The PNG reader of png2raw and replace, alone so that it can be fuzzed alone.
#include "tools/inspector/Inspector.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace inspector {
namespace {

// The type of the first chunk up to IEND whose stated length (with its
// CRC) runs past the end of the `size` bytes, or null when none does.
// libpng reads a chunk's length and type, then sets that much memory aside
// before it reads the rest.
const unsigned char* chunkPastTheEnd(const unsigned char* data, std::size_t size) {
    constexpr std::size_t kSignatureSize = 8, kChunkHeader = 8, kCrcSize = 4;  // length and type; CRC
    for (std::size_t pos = kSignatureSize; size - pos >= kChunkHeader;) {
        const std::uint64_t length = png_get_uint_32(data + pos);
        if (length + kCrcSize > size - pos - kChunkHeader) return data + pos + 4;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) break;
        pos += kChunkHeader + static_cast<std::size_t>(length) + kCrcSize;
    }
    return nullptr;
}

}  // namespace

bool isPng(const unsigned char* data, std::size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

bool decodePng(const unsigned char* data, std::size_t size, RawImage& out, std::string& error, int components) {
    if (isPng(data, size)) {
        if (const unsigned char* type = chunkPastTheEnd(data, size)) {
            const bool named = std::all_of(type, type + 4, [](unsigned char c) { return std::isalpha(c) != 0; });
            error = (named ? "chunk " + std::string(type, type + 4) : std::string("a chunk")) +
                    " runs past the end of the file";
            return false;
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        return false;
    }
    // The size is checked before anything the size of the picture is made.
    if (image.width != image.height || image.width == 0 || image.width > static_cast<png_uint_32>(kMaxRawEdge)) {
        error = std::to_string(image.width) + " x " + std::to_string(image.height) + ", not a square of 1 to " +
                std::to_string(kMaxRawEdge);
        png_image_free(&image);
        return false;
    }
    const bool alpha = components == 0 ? (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 : components == 4;
    RawImage raw;
    raw.edge = static_cast<int>(image.width);
    raw.components = alpha ? 4 : 3;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    raw.pixels.resize(static_cast<std::size_t>(raw.edge) * raw.edge * raw.components);
    const png_int_32 bottomUp = -static_cast<png_int_32>(raw.edge * raw.components);
    if (!png_image_finish_read(&image, nullptr, raw.pixels.data(), bottomUp, nullptr)) {
        error = image.message;
        return false;
    }
    out = std::move(raw);
    return true;
}

}  // namespace inspector

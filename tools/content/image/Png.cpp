/*
 * Encodes an Image as an 8-bit RGB or RGBA PNG with libpng. writePng converts the picture row by
 * row, and libpng hands the encoded bytes to append, which collects them in a vector owned by
 * writePng. The path is touched only after the stream is complete, so a libpng error leaves
 * whatever file was there.
 */
#include "tools/content/image/Png.h"

#include "tools/files/AtomicFile.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace content {

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<png_byte>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// The bytes already sit in the vector, so there is nothing to flush.
void flushNothing(png_structp) {}

}  // namespace

// Encoded in memory, then written under a temporary name and renamed.
bool writePng(const std::string& path, const Image& image, bool withAlpha, std::string* error) {
    std::vector<png_byte> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // If png is null, info is null too, so the test stops before png_jmpbuf would read through it.
    // Later libpng errors jump back here and take the same exit.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (error != nullptr) *error = "cannot write " + path + ": libpng failed";
        return false;
    }
    const int components = withAlpha ? 4 : 3;
    png_set_write_fn(png, &bytes, append, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(image.width()) * components);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.rgb(x, y);
            png_byte* p = &row[static_cast<std::size_t>(x) * components];
            // Clamping keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
            p[0] = static_cast<png_byte>(std::lround(clamp01(c.r) * 255.0f));
            p[1] = static_cast<png_byte>(std::lround(clamp01(c.g) * 255.0f));
            p[2] = static_cast<png_byte>(std::lround(clamp01(c.b) * 255.0f));
            if (withAlpha) p[3] = static_cast<png_byte>(std::lround(clamp01(image.alpha(x, y)) * 255.0f));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // From here on, the result and any error text come from the file writer.
    return writeFileAtomically(path, bytes.data(), bytes.size(), error);
}

}  // namespace content

// Raw images <-> PNG. A raw image's first row is the row at t = 0, which the
// show's screen quad puts at the bottom; the PNG shows the picture as the
// show does, so its top row is the raw image's last row.
#include "tools/inspector/Inspector.h"

#include "app/cli/Numbers.h"
#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"

#include <png.h>

#include <unistd.h>
#include <cstring>

namespace inspector {
namespace {

// A PNG of the largest raw image, compressed badly, stays below this.
constexpr std::uint64_t kMaxPngBytes = 128u << 20;

}  // namespace

int rawToPng(const Args& args, std::ostream&, std::ostream& err) {
    int edge = 0;
    int components = 0;
    if (!cli::parseNumber(args[1], 1, kMaxRawEdge, edge))
        return usageError(err, "EDGE must be 1 to " + std::to_string(kMaxRawEdge) + ": " + args[1]);
    if (!cli::parseNumber(args[2], 3, 4, components)) return usageError(err, "COMPONENTS must be 3 or 4: " + args[2]);
    // The image is the file's first EDGE * EDGE * COMPONENTS bytes.
    const std::size_t needed = static_cast<std::size_t>(edge) * edge * components;
    InputFile input;
    std::string error;
    // The PNG replaces no file it is made from.
    if (!input.open(args[0], error) || !outputIsNoInput(args[3], {args[0]}, error)) return fail(err, error);
    if (input.size() < needed)
        return fail(
            err, args[0] + " holds " + std::to_string(input.size()) + " bytes, " + std::to_string(needed) + " needed");
    std::vector<unsigned char> raw(needed);
    if (!input.readAt(0, raw.data(), needed)) return fail(err, "cannot read " + args[0]);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(edge);
    image.height = static_cast<png_uint_32>(edge);
    image.format = components == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const png_int_32 bottomUp = -static_cast<png_int_32>(edge * components);
    png_alloc_size_t length = 0;
    std::vector<unsigned char> png;
    if (png_image_write_get_memory_size(image, length, 0, raw.data(), bottomUp, nullptr)) {
        png.resize(length);
        if (!png_image_write_to_memory(&image, png.data(), &length, 0, raw.data(), bottomUp, nullptr)) png.clear();
        png.resize(length);
    }
    if (png.empty()) return fail(err, "cannot encode " + args[3] + ": " + image.message);
    if (!writeWholeFile(args[3], png.data(), png.size(), error)) return fail(err, error);
    return 0;
}

int pngToRaw(const Args& args, std::ostream& out, std::ostream& err) {
    std::vector<unsigned char> bytes;
    std::string error;
    if (!outputIsNoInput(args[1], {args[0]}, error) || !readBoundedFile(args[0], kMaxPngBytes, bytes, error))
        return fail(err, error);
    RawImage raw;
    if (!decodePng(bytes.data(), bytes.size(), raw, error)) return fail(err, "cannot decode " + args[0] + ": " + error);
    if (!writeWholeFile(args[1], raw.pixels.data(), raw.pixels.size(), error)) return fail(err, error);
    out << raw.edge << " " << raw.components << "\n";
    return 0;
}

}  // namespace inspector

// Raw images <-> PNG. A raw image's first row is the row at t = 0, which the
// show's screen quad puts at the bottom; the PNG shows the picture as the
// show does, so its top row is the raw image's last row.
#include "tools/assets/Inspector.h"

#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"

#include <png.h>

#include <unistd.h>
#include <charconv>
#include <cstring>

namespace inspector {
namespace {

// A PNG of the largest raw image, compressed badly, stays below this.
constexpr std::uint64_t kMaxPngBytes = 128u << 20;

int fail(std::ostream& err, const std::string& line) {
    err << "vrok-assets: " << line << "\n";
    return 1;
}

bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

}  // namespace

int rawToPng(const Args& args, std::ostream&, std::ostream& err) {
    if (args.size() != 4) return fail(err, "raw2png takes RAW EDGE COMPONENTS OUT.png");
    int edge = 0;
    int components = 0;
    if (!parseInt(args[1], edge) || edge <= 0 || edge > kMaxRawEdge)
        return fail(err, "EDGE must be 1 to " + std::to_string(kMaxRawEdge));
    if (!parseInt(args[2], components) || (components != 3 && components != 4))
        return fail(err, "COMPONENTS must be 3 or 4");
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
    if (args.size() != 2) return fail(err, "png2raw takes IN.png OUT.raw");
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

// Raw images <-> PNG. A raw image's first row is the row at t = 0, which the
// show's screen quad puts at the bottom; the PNG shows the picture as the
// show does, so its top row is the raw image's last row.
#include "tools/assets/Inspector.h"

#include <png.h>

#include <charconv>
#include <cstring>

namespace inspector {
namespace {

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
    if (!parseInt(args[1], edge) || edge <= 0 || edge > 32768) return fail(err, "EDGE must be 1 to 32768");
    if (!parseInt(args[2], components) || (components != 3 && components != 4))
        return fail(err, "COMPONENTS must be 3 or 4");
    std::vector<unsigned char> raw;
    if (!readWholeFile(args[0], raw)) return fail(err, "cannot read " + args[0]);
    std::size_t needed = static_cast<std::size_t>(edge) * edge * components;
    if (raw.size() < needed)
        return fail(err, args[0] + " holds " + std::to_string(raw.size()) + " bytes, " + std::to_string(needed) +
                             " needed");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(edge);
    image.height = static_cast<png_uint_32>(edge);
    image.format = components == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_int_32 bottomUp = -static_cast<png_int_32>(edge * components);
    if (!png_image_write_to_file(&image, args[3].c_str(), 0, raw.data(), bottomUp, nullptr))
        return fail(err, "cannot write " + args[3] + ": " + image.message);
    return 0;
}

int pngToRaw(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) return fail(err, "png2raw takes IN.png OUT.raw");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, args[0].c_str()))
        return fail(err, "cannot read " + args[0] + ": " + image.message);
    bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    std::uint32_t edge = image.width;
    if (image.width != image.height || edge > 32768) {
        png_image_free(&image);
        return fail(err, args[0] + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                             ", not a square of at most 32768");
    }
    int components = alpha ? 4 : 3;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<unsigned char> raw(static_cast<std::size_t>(edge) * edge * components);
    png_int_32 bottomUp = -static_cast<png_int_32>(edge * components);
    if (!png_image_finish_read(&image, nullptr, raw.data(), bottomUp, nullptr))
        return fail(err, "cannot decode " + args[0] + ": " + image.message);
    if (!writeWholeFile(args[1], raw.data(), raw.size())) return fail(err, "cannot write " + args[1]);
    out << edge << " " << components << "\n";
    return 0;
}

}  // namespace inspector

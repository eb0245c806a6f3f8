/*
 * Converts a float image to 8-bit pixels, top row first, and passes them to the PNG file writer,
 * whose result and error text go straight back to the caller.
 */
#include "tools/content/drawing/Png.h"

#include "tools/files/PngFile.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace content {

bool writePng(const std::string& path, const Image& image, bool withAlpha, std::string* error) {
    const int components = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image.width()) * image.height() * components);
    std::uint8_t* p = pixels.data();
    for (int y = 0; y < image.height(); ++y) {
        // The pointer runs on across row ends without padding, so its step must match the
        // component count used for the buffer size.
        for (int x = 0; x < image.width(); ++x, p += components) {
            const Rgb c = image.rgb(x, y);
            p[0] = static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255.0f));
            p[1] = static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255.0f));
            p[2] = static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255.0f));
            if (withAlpha) p[3] = static_cast<std::uint8_t>(std::lround(clamp01(image.alpha(x, y)) * 255.0f));
        }
    }
    return writePngFile(path, image.width(), image.height(), components, pixels.data(), error);
}

}  // namespace content

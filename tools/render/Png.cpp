/*
 * Converts between Image and PNG files, checking that the pixel buffer matches the stated size
 * before writing and replacing the caller's image only after a whole read.
 */
#include "tools/render/Png.h"

#include "tools/files/PngFile.h"

#include <png.h>

#include <algorithm>

namespace picture {

bool writePng(const std::string& path, const Image& image, std::string* error) {
    // Negative sides count as 0; a 2 x 2 image must hold exactly 12 bytes.
    if (image.rgb.size() != static_cast<std::size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 3) {
        if (error != nullptr) *error = "cannot write " + path + ": not an image";
        return false;
    }
    return writePngFile(path, image.width, image.height, 3, image.rgb.data(), error);
}

bool readPng(const std::string& path, Image& image) {
    png_image source{};
    source.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&source, path.c_str())) return false;
    source.format = PNG_FORMAT_RGB;
    Image result;
    result.width = static_cast<int>(source.width);
    result.height = static_cast<int>(source.height);
    result.rgb.resize(PNG_IMAGE_SIZE(source));
    // Row stride 0 means rows packed without padding, the layout pixel() counts on.
    if (!png_image_finish_read(&source, nullptr, result.rgb.data(), 0, nullptr)) {
        png_image_free(&source);
        return false;
    }
    image = std::move(result);
    return true;
}

}  // namespace picture

#include "tools/render/Png.h"

#include "tools/files/AtomicFile.h"

#include <png.h>

namespace {

// libpng reports through these: its messages are kept out of stderr, and a
// write that fails ends the image through png_error.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

void writeToFd(png_structp png, png_bytep data, png_size_t length) {
    if (!writeAll(*static_cast<int*>(png_get_io_ptr(png)), data, length)) png_error(png, "write failed");
}

void flushNothing(png_structp) {}

bool writeRows(int fd, const Image& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    int target = fd;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &target, writeToFd, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.pixel(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3)
        return false;
    AtomicFile file;
    std::string error;
    return file.open(path, error) && writeRows(file.fd(), image) && file.commit(error);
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
    if (!png_image_finish_read(&source, nullptr, result.rgb.data(), 0, nullptr)) {
        png_image_free(&source);
        return false;
    }
    image = std::move(result);
    return true;
}

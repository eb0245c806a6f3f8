/*
 * Checks the image, encodes it with libpng into an AtomicFile, and commits it once the last row
 * and the end of the PNG are out. libpng hands its bytes to writeToFd(), which keeps errno in the
 * Output it shares with writeRows(). Errors come back by longjmp to the setjmp there, so no C++
 * object needing a destructor may live in the frames jumped over.
 */
#include "tools/files/PngFile.h"

#include "tools/files/AtomicFile.h"

#include <png.h>

#include <cerrno>
#include <cstring>

namespace {

// libpng reports through these: its messages are kept out of stderr, and a
// write that fails ends the image through png_error.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

// Where the rows go, and why writing them failed.
struct Output {
    int fd = -1;
    int failure = 0;
};

void writeToFd(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<Output*>(png_get_io_ptr(png));
    if (writeAll(output->fd, data, length)) return;
    // Saved at once, since png_error does not return and the cleanup after the jump may change
    // errno.
    output->failure = errno;
    png_error(png, "write failed");
}

void flushNothing(png_structp) {}

// False with errno's reason in `failure` when the file failed, 0 when libpng did.
bool writeRows(int fd, int width, int height, int channels, const std::uint8_t* pixels, int& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either call; png_destroy_write_struct accepts a null png.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        failure = ENOMEM;
        return false;
    }
    Output target;
    target.fd = fd;
    // Has to stand before the calls below: quietError() jumps here from any of them, and setjmp
    // then returns nonzero.
    if (setjmp(png_jmpbuf(png))) {
        failure = target.failure;
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &target, writeToFd, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // Widened before multiplying, so the product is not limited to int: 1920 pixels of 4 bytes
    // give 7680.
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels + stride * static_cast<std::size_t>(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePngFile(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
                  std::string* error) {
    std::string reason;
    int failure = 0;
    AtomicFile file;
    bool ok = true;
    // Tested before open(), so a bad image leaves whatever stands at the path untouched.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || pixels == nullptr) {
        reason = "cannot write " + path + ": not an image";
        ok = false;
    } else if (!file.open(path, reason)) {
        ok = false;
    } else if (!writeRows(file.fd(), width, height, channels, pixels, failure)) {
        reason = "cannot write " + path + ": " + (failure != 0 ? std::strerror(failure) : "libpng failed");
        ok = false;
    }
    ok = ok && file.commit(reason);
    if (!ok && error != nullptr) *error = reason;
    return ok;
}

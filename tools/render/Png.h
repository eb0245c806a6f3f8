// RGB images and their PNG files, for the frame renderer and the golden tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picture {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, top row first

    std::uint8_t* pixel(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// 8-bit RGB, no interlace, fixed compression: the same image gives the same
// bytes. Written as AtomicFile writes (complete or not at all; a device or
// FIFO written into). False, with "cannot write PATH: why" in `error` when
// given, on failure.
[[nodiscard]] bool writePng(const std::string& path, const Image& image, std::string* error = nullptr);
// Any 8-bit PNG, turned into RGB (alpha dropped, grey and palette expanded).
[[nodiscard]] bool readPng(const std::string& path, Image& image);

}  // namespace picture

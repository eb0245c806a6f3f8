// The one PNG writer of the tools: 8-bit RGB or RGBA, no interlace, fixed
// compression, so that the same pixels give the same bytes. The frame
// renderer's stills and the content builder's previews and icon go through
// it.
#pragma once

#include <cstdint>
#include <string>

// `pixels` holds `height` rows of `width` pixels of `channels` bytes (3: RGB,
// 4: RGBA), top row first, without padding. Written as AtomicFile writes
// (complete or not at all; a device or FIFO written into). False, with
// "cannot write PATH: why" in `error` when given, on failure.
[[nodiscard]] bool writePngFile(const std::string& path, int width, int height, int channels,
                                const std::uint8_t* pixels, std::string* error = nullptr);

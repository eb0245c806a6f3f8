// Pictures as the video encoder takes them: 4:2:0 YUV, BT.601 limited range
// (as players expect of standard-definition video), in one block: the Y
// plane (width x height), then U and V (width / 2 x height / 2 each), every
// row packed, top row first. Width and height are even.
#pragma once

#include <cstddef>
#include <cstdint>

std::size_t yuv420Bytes(int width, int height);

// From B G R A, bottom row first; each chroma sample from the mean of its
// 2 x 2 pixels. `out` holds yuv420Bytes(width, height).
void bgraToYuv420(const std::uint8_t* bgra, int width, int height, std::uint8_t* out);

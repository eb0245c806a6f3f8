// Supersampling: a frame drawn at N times the width and the height, reduced
// to the asked size by the mean of each N x N block of pixels. Integer
// arithmetic only, so the same drawing gives the same bytes everywhere.
#pragma once

#include <cstdint>

inline constexpr int kMaxSupersample = 4;

// `in`: (n * width) x (n * height) pixels of 4 bytes; `out`: width x height
// pixels of 4 bytes. Each byte of a pixel is averaged on its own, rounded
// to nearest (halves up); row order is kept. n is 1 to kMaxSupersample (1
// copies).
void averageBlocks(const std::uint8_t* in, int n, int width, int height, std::uint8_t* out);

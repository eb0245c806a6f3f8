/*
 * Reduces a picture one output row at a time, adding up each channel over its N x N block and then
 * dividing; the run-time n picks the matching compiled average.
 */
#include "tools/render/Supersample.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// N is a constant here, so that the division by N * N is a multiply.
template <int N>
void average(const std::uint8_t* in, int width, int height, std::uint8_t* out) {
    const std::size_t outRow = static_cast<std::size_t>(width) * 4;
    const std::size_t inRow = outRow * N;
    // One sum for each output byte; at N = 4 it reaches 16 * 255 = 4080, too much for a byte.
    std::vector<std::uint32_t> sums(outRow);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < N; ++dy) {
            const std::uint8_t* row = in + (static_cast<std::size_t>(y) * N + dy) * inRow;
            for (std::size_t x = 0; x < outRow; x += 4) {
                const std::uint8_t* block = row + x * N;
                for (int dx = 0; dx < N; ++dx)
                    for (int c = 0; c < 4; ++c) sums[x + c] += block[dx * 4 + c];
            }
        }
        std::uint8_t* to = out + static_cast<std::size_t>(y) * outRow;
        // Adding half the divisor rounds: for N = 2, a sum of 10 gives (10 + 2) / 4 = 3.
        for (std::size_t i = 0; i < outRow; ++i) to[i] = static_cast<std::uint8_t>((sums[i] + N * N / 2) / (N * N));
    }
}

}  // namespace

void averageBlocks(const std::uint8_t* in, int n, int width, int height, std::uint8_t* out) {
    switch (n) {
        case 2: return average<2>(in, width, height, out);
        case 3: return average<3>(in, width, height, out);
        case 4: return average<4>(in, width, height, out);
        // Serves n = 1, where both pictures have the same size.
        default: std::memcpy(out, in, static_cast<std::size_t>(width) * height * 4);
    }
}

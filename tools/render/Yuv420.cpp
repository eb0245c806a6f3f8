/*
 * Converts a picture two rows at a time, because one row of chroma serves two rows of luma. Both
 * loops load pixels as 32-bit words and work in integers scaled by 256, where adding 128 before
 * the shift by 8 rounds to nearest. The source is read from its last row backwards while the
 * planes are written forwards, which turns the picture upright.
 */
#include "tools/render/Yuv420.h"

#include <cstring>

namespace {

// One B G R A pixel as a little-endian word: B in the low byte.
inline std::uint32_t word(const std::uint8_t* pixel) {
    // Copied rather than read through a cast pointer, since a byte pointer promises no alignment
    // for a 32-bit load.
    std::uint32_t w;
    std::memcpy(&w, pixel, sizeof w);
    return w;
}

// The weights add up to 220, so white gives (56100 + 128) >> 8 = 219, plus 16 is 235; black gives
// 16. The result therefore fits its byte without clamping.
inline std::uint8_t luma(std::uint32_t p) {
    const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
    return static_cast<std::uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
}

}  // namespace

std::size_t yuv420Bytes(int width, int height) {
    return static_cast<std::size_t>(width) * height + 2 * (static_cast<std::size_t>(width / 2) * (height / 2));
}

void bgraToYuv420(const std::uint8_t* bgra, int width, int height, std::uint8_t* out) {
    std::uint8_t* const planes[3] = {out, out + static_cast<std::size_t>(width) * height,
                                     out + static_cast<std::size_t>(width) * height +
                                         static_cast<std::size_t>(width / 2) * (height / 2)};
    const int strides[3] = {width, width / 2, width / 2};
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(width) * 4;
    for (int y = 0; y < height; y += 2) {
        // The row below on screen lies one stride earlier in memory. With an even height the last
        // pass has y = height - 2 and reads rows 1 and 0, staying inside the picture.
        const std::uint8_t* upper = bgra + (height - 1 - y) * stride;
        const std::uint8_t* lower = upper - stride;
        std::uint8_t* lumaUpper = planes[0] + static_cast<std::ptrdiff_t>(y) * strides[0];
        std::uint8_t* lumaLower = lumaUpper + strides[0];
        std::uint8_t* u = planes[1] + static_cast<std::ptrdiff_t>(y / 2) * strides[1];
        std::uint8_t* v = planes[2] + static_cast<std::ptrdiff_t>(y / 2) * strides[2];
        for (int x = 0; x < width; ++x) {
            lumaUpper[x] = luma(word(upper + x * 4));
            lumaLower[x] = luma(word(lower + x * 4));
        }
        for (int x = 0; x < width / 2; ++x) {
            const std::uint32_t a = word(upper + x * 8), b = word(upper + x * 8 + 4);
            const std::uint32_t c = word(lower + x * 8), d = word(lower + x * 8 + 4);
            // Each channel's sum of four fits in 10 bits of its own lane.
            const std::uint32_t evenLanes = (a & 0xFF00FF) + (b & 0xFF00FF) + (c & 0xFF00FF) + (d & 0xFF00FF);
            // Green is summed apart, as its bits lie between the blue and red lanes. Four times
            // 255 is 1020, under 1024, so blue cannot carry into red.
            const std::uint32_t oddLanes =
                ((a >> 8) & 0xFF) + ((b >> 8) & 0xFF) + ((c >> 8) & 0xFF) + ((d >> 8) & 0xFF);
            const int blue = ((evenLanes & 0x3FF) + 2) >> 2;
            const int red = (((evenLanes >> 16) & 0x3FF) + 2) >> 2;
            const int green = (static_cast<int>(oddLanes) + 2) >> 2;
            // Each row of weights sums to zero, so greys land on 128; pure blue gives 112 + 128 =
            // 240.
            u[x] = static_cast<std::uint8_t>(((-38 * red - 74 * green + 112 * blue + 128) >> 8) + 128);
            v[x] = static_cast<std::uint8_t>(((112 * red - 94 * green - 18 * blue + 128) >> 8) + 128);
        }
    }
}

// The mean of each N x N block of a supersampled frame: exact, rounded to
// nearest, each byte of a pixel on its own, rows kept in their order.
#include "tools/render/Supersample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// An image of `width` x `height` pixels whose every byte is value(x, y, c).
template <typename Value>
std::vector<std::uint8_t> image(int width, int height, Value value) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                bytes[(static_cast<std::size_t>(y) * width + x) * 4 + c] = static_cast<std::uint8_t>(value(x, y, c));
    return bytes;
}

TEST(Supersample, OneBlockRoundsItsMeanToNearest) {
    // One output pixel; every byte of the block but the first is `rest`.
    const struct {
        int n;
        int first, rest;
        int mean;
    } cases[] = {
        {2, 1, 0, 0},     {2, 2, 0, 1},     {2, 255, 254, 254}, {2, 0, 255, 191},  // 1017 / 4, 765 / 4
        {3, 4, 0, 0},     {3, 5, 0, 1},     {3, 255, 0, 28},    {3, 0, 255, 227},  // 2040 / 9 = 226.7
        {4, 7, 0, 0},     {4, 8, 0, 1},     {4, 255, 255, 255}, {4, 0, 1, 1},      // 15 / 16
        {1, 200, 0, 200},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> in =
            image(c.n, c.n, [&](int x, int y, int) { return x == 0 && y == 0 ? c.first : c.rest; });
        std::uint8_t out[4] = {};
        averageBlocks(in.data(), c.n, 1, 1, out);
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(out[channel], c.mean) << "n " << c.n << ", " << c.first << " and " << c.rest;
    }
}

TEST(Supersample, EachPixelIsTheMeanOfItsOwnBlockAndChannel) {
    for (int n = 1; n <= kMaxSupersample; ++n) {
        const int width = 5, height = 3;
        // Every byte different, so that a block or a channel taken from the
        // wrong place shows.
        const auto value = [](int x, int y, int c) { return (x * 37 + y * 101 + c * 59 + x * y * 13) % 256; };
        const std::vector<std::uint8_t> in = image(width * n, height * n, value);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4, 0xEE);
        averageBlocks(in.data(), n, width, height, out.data());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < n; ++dy)
                        for (int dx = 0; dx < n; ++dx) sum += value(x * n + dx, y * n + dy, c);
                    const int expected = (sum + n * n / 2) / (n * n);
                    ASSERT_EQ(out[(static_cast<std::size_t>(y) * width + x) * 4 + c], expected)
                        << "n " << n << " at " << x << "," << y << " channel " << c;
                }
    }
}

}  // namespace

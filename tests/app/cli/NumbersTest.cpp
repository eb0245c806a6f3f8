// The one parser of numbers on the tools' command lines: decimal digits
// only, within the range asked for, and never a value that wrapped.
#include "app/cli/Numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Numbers, DecimalDigitsWithinTheRangeOnly) {
    constexpr std::uint64_t kMax = UINT64_MAX;
    const struct {
        // A std::string and not a const char*, since the last row holds a NUL between the 1 and
        // the 2. Its length of 3 is given outright, where a C string would end after the 1 and
        // pass as a valid number. The literal is split there so that the 2 is not read as part of
        // the octal escape.
        std::string text;
        std::uint64_t least, most;
        bool ok;
        std::uint64_t value;
    } cases[] = {
        {"0", 0, 10, true, 0},
        {"10", 0, 10, true, 10},
        {"11", 0, 10, false, 0},
        {"007", 0, 10, true, 7},
        {"00000000000000000000000000000000000000001", 0, 10, true, 1},
        {"4", 5, 10, false, 0},
        {"5", 5, 5, true, 5},
        {"9", 0, 5, false, 0},  // one digit already past the top
        {"121999", 0, 121999, true, 121999},
        {"122000", 0, 121999, false, 0},
        {"4294967295", 0, 4294967295u, true, 4294967295u},
        {"4294967296", 0, 4294967295u, false, 0},
        {"4294967936", 0, 8192, false, 0},  // 640 once wrapped to 32 bits
        {"18446744073709551615", 0, kMax, true, kMax},
        {"18446744073709551616", 0, kMax, false, 0},
        {"18446744073709552256", 0, kMax, false, 0},  // 640 once wrapped to 64 bits
        {"99999999999999999999999", 0, kMax, false, 0},
        {"", 0, 10, false, 0},
        {"-1", 0, 10, false, 0},
        {"-0", 0, 10, false, 0},
        {"+1", 0, 10, false, 0},
        {" 1", 0, 10, false, 0},
        {"1 ", 0, 10, false, 0},
        {"1\n", 0, 10, false, 0},
        {"0x1", 0, 10, false, 0},
        {"1e1", 0, 100, false, 0},
        {"1.0", 0, 10, false, 0},
        {"1,000", 0, 10000, false, 0},
        {"٣", 0, 10, false, 0},  // a digit, but not an ASCII one
        {std::string("1\0" "2", 3), 0, 100, false, 0},
    };
    for (const auto& c : cases) {
        // No accepted row yields 12345, so finding it afterwards shows that a refusal left the
        // caller's variable alone.
        std::uint64_t value = 12345;
        EXPECT_EQ(cli::parseNumber(c.text, c.least, c.most, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 12345u) << '"' << c.text << "\": untouched when refused";
    }
}

TEST(Numbers, NarrowTypesKeepTheirRange) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } ints[] = {
        {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"4294967297", false, 0}, {"240", true, 240}};
    for (const auto& c : ints) {
        // Outside the range 0 to 2147483647, so it cannot be mistaken for a parsed result. The row
        // 4294967297 is 2^32 + 1 and would turn into a valid 1 if it were narrowed before the
        // range check.
        int value = -1;
        EXPECT_EQ(cli::parseNumber(c.text, 0, 2147483647, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -1) << c.text;
    }
    std::uint32_t t = 7;
    // 4294967296 is 2^32, one above the top. Cut to 32 bits it would be 0, which is in range and
    // would replace the 7. The type is named because the literals 0 and 4294967295u differ in
    // type.
    EXPECT_FALSE(cli::parseNumber<std::uint32_t>("4294967296", 0, 4294967295u, t));
    EXPECT_EQ(t, 7u);
    EXPECT_TRUE(cli::parseNumber<std::uint32_t>("121999", 0, 121999, t));
    EXPECT_EQ(t, 121999u);
    // A range that holds negative numbers, or none, takes nothing.
    int n = 3;
    // The 1 lies between -5 and 5, so it is the negative lower bound that brings the refusal. In
    // the next call 5 to 4 is an empty range.
    EXPECT_FALSE(cli::parseNumber("1", -5, 5, n));
    EXPECT_FALSE(cli::parseNumber("1", 5, 4, n));
    EXPECT_EQ(n, 3);
}

TEST(Numbers, SizesAreTwoNumbersAroundASmallX) {
    const cli::Size least = {64, 48};
    const cli::Size most = {8192, 4096};
    const struct {
        const char* text;
        bool ok;
        int width, height;
    } cases[] = {
        {"640x480", true, 640, 480},
        {"64x48", true, 64, 48},
        {"8192x4096", true, 8192, 4096},
        {"63x48", false, 0, 0},
        {"64x47", false, 0, 0},
        {"8193x480", false, 0, 0},
        {"640x4097", false, 0, 0},
        {"4294967936x480", false, 0, 0},  // 640 once wrapped
        {"640x4294967776", false, 0, 0},  // 480 once wrapped
        {"640X480", false, 0, 0},
        {"640*480", false, 0, 0},
        {"640x480x2", false, 0, 0},
        {"640x", false, 0, 0},
        {"x480", false, 0, 0},
        {"640", false, 0, 0},
        {"", false, 0, 0},
        {"-640x480", false, 0, 0},
        {"640x-480", false, 0, 0},
        {"640 x 480", false, 0, 0},
        {"+640x480", false, 0, 0},
        {"0x280x480", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Width 1 and height 2 lie below the least size of 64 by 48, so no accepted row can leave
        // them. Both are checked after a refusal: in 640x4097 the width alone is good, and storing
        // it before the height is judged would show as 640 instead of 1.
        cli::Size size = {1, 2};
        EXPECT_EQ(cli::parseSize(c.text, least, most, size), c.ok) << c.text;
        EXPECT_EQ(size.width, c.ok ? c.width : 1) << c.text;
        EXPECT_EQ(size.height, c.ok ? c.height : 2) << c.text;
    }
}

}  // namespace

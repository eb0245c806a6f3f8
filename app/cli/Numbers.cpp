/*
 * Parses digits in 64 bits with the range checked along the way; parseSize cuts at the first 'x'
 * and parses each side so.
 */
#include "app/cli/Numbers.h"

namespace cli {

bool parseNumber(std::string_view text, std::uint64_t least, std::uint64_t most, std::uint64_t& value) {
    if (text.empty()) return false;
    std::uint64_t result = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        // With most 8192, "8193" stops at its last digit: 819 exceeds (8192 - 3) / 10 = 818.
        // Testing digit > most first keeps that subtraction from wrapping.
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Past `most` is refused as soon as it is reached, before it could wrap.
        if (digit > most || result > (most - digit) / 10) return false;
        result = result * 10 + digit;
    }
    if (result < least) return false;
    value = result;
    return true;
}

bool parseSize(std::string_view text, Size least, Size most, Size& size) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int width = 0;
    int height = 0;
    if (!parseNumber(text.substr(0, x), least.width, most.width, width) ||
        !parseNumber(text.substr(x + 1), least.height, most.height, height))
        return false;
    size = {width, height};
    return true;
}

}  // namespace cli

// Numbers on the tools' command lines: decimal digits only, within a range.
// No sign, no '+', no spaces, no hex or exponent, and never a value that
// wrapped: "4294967936" is refused where at most 8192 is allowed, not read
// as 640.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace cli {

// True with `value` set when `text` is one or more decimal digits whose
// value lies in [least, most]; false, `value` untouched, otherwise.
[[nodiscard]] bool parseNumber(std::string_view text, std::uint64_t least, std::uint64_t most, std::uint64_t& value);

// The same into any integer type, for a range of non-negative values that
// type holds.
template <typename T>
[[nodiscard]] bool parseNumber(std::string_view text, T least, T most, T& value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    static_assert(std::numeric_limits<T>::max() <= std::numeric_limits<std::uint64_t>::max());
    if (least < 0 || most < least) return false;
    std::uint64_t wide = 0;
    if (!parseNumber(text, static_cast<std::uint64_t>(least), static_cast<std::uint64_t>(most), wide)) return false;
    value = static_cast<T>(wide);
    return true;
}

struct Size {
    int width = 0;
    int height = 0;
};

// "WxH" (a small x between), each side a number within [least, most] of
// that side; false, `size` untouched, otherwise.
[[nodiscard]] bool parseSize(std::string_view text, Size least, Size most, Size& size);

}  // namespace cli

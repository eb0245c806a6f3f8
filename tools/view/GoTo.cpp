/*
 * Tells the three forms apart by punctuation alone: no colon or point means milliseconds, a colon
 * without a point a place in the tune, and a point a clock time. The branches meet in one 64-bit
 * value, which is checked against the end before it is narrowed, so `ms` is written only on
 * success.
 */
#include "tools/view/GoTo.h"

#include <cctype>

namespace viewer {
namespace {

// Up to nine decimal digits, all of `digits`.
bool wholeNumber(const std::string& digits, std::uint64_t& value) {
    // Nine digits keep later sums far from overflow: even 999999999 minutes in milliseconds fit in
    // 64 bits.
    if (digits.empty() || digits.size() > 9) return false;
    value = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

}  // namespace

bool parseGoTo(const std::string& text, const SongRows& rows, std::uint32_t lastMs, std::uint32_t& ms,
               std::string& problem) {
    const std::size_t colon = text.find(':');
    const std::size_t point = text.find('.');
    std::uint64_t value = 0;
    if (colon == std::string::npos && point == std::string::npos) {
        if (!wholeNumber(text, value)) {
            problem = "not a time: " + text;
            return false;
        }
    } else if (point == std::string::npos) {
        std::uint64_t order = 0, row = 0;
        // A second colon stays in the row part and fails as a non-digit, so "1:2:3" is refused.
        if (!wholeNumber(text.substr(0, colon), order) || !wholeNumber(text.substr(colon + 1), row)) {
            problem = "not order:row: " + text;
            return false;
        }
        // Numbers above 9999 count as not found without a lookup.
        const int index = order > 9999 || row > 9999 ? -1 : rows.find(static_cast<int>(order), static_cast<int>(row));
        if (index < 0) {
            problem = "the tune plays no order " + std::to_string(order) + " row " + std::to_string(row);
            return false;
        }
        value = rows.landing(static_cast<std::size_t>(index));
    } else {
        std::uint64_t minutes = 0, seconds = 0, fraction = 0;
        const std::string millis = text.substr(point + 1);
        // The colon must be known to precede the point before the subtraction, which is unsigned.
        // For "1:03.5" they stand at 1 and 4, leaving two digits of seconds.
        if (colon == std::string::npos || colon > point || !wholeNumber(text.substr(0, colon), minutes) ||
            point - colon - 1 != 2 || !wholeNumber(text.substr(colon + 1, 2), seconds) || seconds > 59 ||
            millis.size() > 3 || !wholeNumber(millis, fraction)) {
            problem = "not mm:ss.mmm: " + text;
            return false;
        }
        // Missing digits count as trailing zeros: "5" becomes 500, "05" becomes 50.
        for (std::size_t digits = millis.size(); digits < 3; ++digits) fraction *= 10;
        value = (minutes * 60 + seconds) * 1000 + fraction;
    }
    // `lastMs` itself is still accepted.
    if (value > lastMs) {
        problem = "past the end: " + text;
        return false;
    }
    ms = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace viewer

#include "assets/RarNames.h"

#include <cstring>
#include <vector>

namespace rarfmt {
namespace {

// Code page 437 from 0x80 on; below it is ASCII.
constexpr char16_t kCodePage437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string fromCodePage437(const std::uint8_t* bytes, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i)
        appendUtf8(out, bytes[i] < 0x80 ? char32_t{bytes[i]} : char32_t{kCodePage437[bytes[i] - 0x80]});
    return out;
}

std::string fromUtf16(const std::vector<char16_t>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;  // a surrogate without its other half
        appendUtf8(out, c);
    }
    return out;
}

// RAR's compact form, after the 8-bit name and its zero: a high byte for
// the whole name, then groups of four two-bit commands, each followed by its
// bytes: 0, a character below 256; 1, a character whose high byte is the
// name's; 2, a whole 16-bit character; 3, a run of characters copied from
// the name field at the place the name has reached, as they are or with
// their low byte shifted and the name's high byte. A run is read as RAR's
// own reader reads it: past the 8-bit name it copies the field's zero (as
// it is, the end of the name) and then the coded bytes; a run that would
// copy from beyond the field ends the name. Every read stays in the field.
std::vector<char16_t> compactUnicode(const std::uint8_t* field, std::size_t fieldSize, std::size_t plainSize) {
    std::vector<char16_t> units;
    const std::uint8_t* coded = field + plainSize + 1;
    const std::size_t codedSize = fieldSize - plainSize - 1;
    std::size_t at = 0;
    if (codedSize == 0) return units;
    const unsigned high = coded[at++];
    unsigned commands = 0;
    int left = 0;
    while (at < codedSize) {
        if (left == 0) {
            commands = coded[at++];
            left = 4;
            if (at == codedSize) break;
        }
        switch (commands >> 6) {
            case 0:
                units.push_back(coded[at++]);
                break;
            case 1:
                units.push_back(static_cast<char16_t>(coded[at++] | (high << 8)));
                break;
            case 2:
                if (at + 1 >= codedSize) return units;
                units.push_back(static_cast<char16_t>(coded[at] | (coded[at + 1] << 8)));
                at += 2;
                break;
            default: {
                unsigned length = coded[at++];
                const bool shifted = (length & 0x80) != 0;
                unsigned correction = 0;
                if (shifted) {
                    if (at == codedSize) return units;
                    correction = coded[at++];
                }
                for (length = (length & 0x7F) + 2; length > 0; --length) {
                    if (units.size() >= fieldSize) return units;
                    const unsigned byte = field[units.size()];
                    units.push_back(shifted ? static_cast<char16_t>(((byte + correction) & 0xFF) | (high << 8))
                                            : static_cast<char16_t>(byte));
                }
            }
        }
        commands = (commands << 2) & 0xFF;
        --left;
    }
    return units;
}

}  // namespace

bool isAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool isUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned lead = *p++;
        if (lead < 0x80) continue;
        const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
        if (more < 0 || lead > 0xF4 || end - p < more) return false;
        char32_t c = lead & (0x3F >> more);
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) return false;
            c = (c << 6) | (*p & 0x3F);
        }
        const char32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
    }
    return true;
}

std::string nameFromField(const std::uint8_t* field, std::size_t size, bool unicodeFlag) {
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(field, 0, size));
    const std::size_t plainSize = zero != nullptr ? static_cast<std::size_t>(zero - field) : size;
    if (unicodeFlag && zero == nullptr) {
        const std::string utf8(reinterpret_cast<const char*>(field), size);
        if (isUtf8(utf8)) return utf8;
    }
    if (unicodeFlag && zero != nullptr) {
        // A Unicode form that gives no name leaves the 8-bit name, as in RAR's own reader.
        const std::string name = fromUtf16(compactUnicode(field, size, plainSize));
        if (!name.empty()) return name;
    }
    return fromCodePage437(field, plainSize);
}

}  // namespace rarfmt

// The names of RAR members as text. RAR 2.0 stores a name in the MS-DOS
// code page of its maker (437 here, its bytes below 0x80 read as ASCII,
// control characters too), unless the header's Unicode flag is set: then
// the name field holds UTF-8, or an 8-bit name, a zero and RAR's compact
// Unicode form of the same name. Both archive readers know a member by
// this reading alone (the unpacking library's own differs on some names).
// Every reader hands names out as UTF-8; the writer stores an ASCII name
// as it is and any other (which must be UTF-8) with the Unicode flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rarfmt {

// The name held in `size` bytes of a file header's name field, as UTF-8.
std::string nameFromField(const std::uint8_t* field, std::size_t size, bool unicodeFlag);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(const std::string& text);
bool isAscii(const std::string& text);

}  // namespace rarfmt

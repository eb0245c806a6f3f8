// A PNG file as the PNG fuzzer's mutator sees it: the signature, then
// chunks of a type and data, then whatever could not be read as chunks.
// toBytes() writes every chunk's length and CRC right; the image data can
// be taken out of its IDAT chunks as the filtered rows and put back as a
// fresh zlib stream, its Adler-32 right.
#pragma once

#include "tests/assets/fuzz/MutationSupport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pngfuzz {

using fuzzmut::Bytes;

inline constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::size_t kHeaderSize = 13;  // of IHDR's data
// More filtered rows than this are not made: a larger image gets this much.
inline constexpr std::size_t kMaxRows = 4u << 20;

struct Chunk {
    std::string type;  // four letters
    Bytes data;
};

struct Png {
    Bytes signature;
    std::vector<Chunk> chunks;
    Bytes tail;
};

// IHDR's fields.
struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = 2;
    std::uint8_t compression = 0;
    std::uint8_t filter = 0;
    std::uint8_t interlace = 0;
};

// False when the bytes do not begin with the signature.
bool parse(const std::uint8_t* bytes, std::size_t size, Png& out);
Bytes toBytes(const Png& png);

Chunk headerChunk(const Header& header);
// The fields of the first IHDR; false when there is none of 13 bytes.
bool readHeader(const Png& png, Header& out);

// The bytes of filtered rows an image of `header` holds (every pass of an
// interlaced one), at most kMaxRows.
std::size_t rowBytesFor(const Header& header);
// Calls `visit` with the offset of each row's filter byte in those rows,
// pass by pass, while it is below `limit`.
void forEachRow(const Header& header, std::size_t limit, const std::function<void(std::size_t)>& visit);

// The IDAT chunks' bytes in a row (the zlib stream), and how many chunks
// held them.
Bytes imageStream(const Png& png, std::size_t* pieces = nullptr);
// Replaces the IDAT chunks by `stream` cut into `pieces` chunks, where the
// first IDAT stood (else before IEND, else at the end).
void setImageStream(Png& png, const Bytes& stream, std::size_t pieces);
// The image data as far as it inflates (at most kMaxRows bytes).
Bytes inflateImageData(const Png& png);
// Replaces the image data by `rows` deflated at `level`, in `pieces` IDAT chunks.
void setImageData(Png& png, const Bytes& rows, int level, std::size_t pieces);
// Makes the Adler-32 at the end of a zlib stream right for what its
// deflate data inflates to, and its header check (FCHECK) right for CMF and
// FLG; false when the deflate data does not inflate to its end.
bool repairZlibStream(Bytes& stream);

// The PNG of `rows` (already filtered) for `header`, with `extra` chunks
// between IHDR and IDAT.
Png pngOf(const Header& header, const std::vector<Chunk>& extra, const Bytes& rows, std::size_t idatPieces = 1);

}  // namespace pngfuzz

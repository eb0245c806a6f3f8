/*
 * Takes a PNG file apart into chunks that can be changed freely and puts it together again with
 * fresh lengths and CRCs, so neither is kept in between. The pixels go a second way: the IDAT
 * chunks are joined into one zlib stream and inflated to filtered rows, and changed rows are
 * compressed and split over new IDAT chunks. A stream changed as bytes can have its own header
 * check and Adler-32 put right instead. Row sizes and positions are derived from the header's
 * passes, and kMaxRows limits both the inflated bytes and the computed size.
 */
#include "tests/assets/fuzz/PngChunks.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace pngfuzz {
namespace {

using fuzzmut::getBe32;
using fuzzmut::putBe32;

void appendBe32(Bytes& out, std::uint32_t v) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    putBe32(&out[at], v);
}

std::uint64_t channelsOf(std::uint8_t colourType) {
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;  // grey, a palette, or a type the reader refuses
    }
}

// Inflates `size` bytes of deflate data (raw when `raw`, else a zlib
// stream) into `out`, at most kMaxRows bytes; true when the stream ended.
// `used` is then how many bytes it took.
bool inflateInto(const std::uint8_t* data, std::size_t size, bool raw, Bytes& out, std::size_t& used) {
    z_stream z{};
    // Negative window bits make zlib expect bare deflate data, without header or Adler-32;
    // positive ones make it check both.
    if (inflateInit2(&z, raw ? -15 : 15) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    int result = Z_OK;
    // The buffer grows up to 64 KiB past what has been written, until the stream ends, fails or
    // reaches kMaxRows. Input that stops early ends the loop too, as inflate then returns
    // Z_BUF_ERROR.
    while (result == Z_OK && z.total_out < kMaxRows) {
        out.resize(std::min<std::size_t>(kMaxRows, z.total_out + (64u << 10)));
        z.next_out = out.data() + z.total_out;
        z.avail_out = static_cast<uInt>(out.size() - z.total_out);
        result = inflate(&z, Z_NO_FLUSH);
    }
    // Cuts off the unused room on failure as well, so the caller keeps the bytes inflated before
    // the fault.
    out.resize(z.total_out);
    used = z.total_in;
    inflateEnd(&z);
    return result == Z_STREAM_END;
}

// The rows of one pass: how many, and their bytes each with the filter byte.
struct Pass {
    std::uint64_t height;
    std::uint64_t stride;
};

// One pass, or the seven of Adam7; those without pixels are left out.
std::vector<Pass> passesOf(const Header& header) {
    const std::uint64_t bits = channelsOf(header.colourType) * std::max<std::uint8_t>(header.bitDepth, 1);
    std::vector<Pass> passes;
    const auto add = [&](std::uint64_t width, std::uint64_t height) {
        // One filter byte, then the pixels rounded up to whole bytes: 6 pixels of 4 bits take 24
        // bits, so the stride is 1 + 3 = 4.
        if (width != 0 && height != 0) passes.push_back({height, 1 + (width * bits + 7) / 8});
    };
    // Any interlace value but 1 is laid out as a single pass.
    if (header.interlace != 1) {
        add(header.width, header.height);
        return passes;
    }
    // Where each pass of Adam7 starts, and its steps.
    const std::uint32_t x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    const std::uint32_t dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    for (int p = 0; p < 7; ++p) {
        // Counts the columns and rows a pass touches, rounding up. At width 9 the first pass has
        // (9 + 7) / 8 = 2 columns, 0 and 8. The comparison comes first because the unsigned
        // subtraction would wrap for a picture that ends before the pass starts.
        add(header.width > x0[p] ? (header.width - x0[p] + dx[p] - 1ull) / dx[p] : 0,
            header.height > y0[p] ? (header.height - y0[p] + dy[p] - 1ull) / dy[p] : 0);
    }
    return passes;
}

// Gives chunks.size() when there is none of this type, which callers must test before they index.
std::size_t firstChunkOf(const Png& png, const char* type) {
    for (std::size_t i = 0; i < png.chunks.size(); ++i)
        if (png.chunks[i].type == type) return i;
    return png.chunks.size();
}

}  // namespace

// Fails only on a wrong signature and then leaves `out` untouched. Stored CRCs are skipped without
// a check.
bool parse(const std::uint8_t* bytes, std::size_t size, Png& out) {
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return false;
    out = Png{};
    out.signature.assign(bytes, bytes + sizeof kSignature);
    std::size_t pos = sizeof kSignature;
    // Length, type and CRC take 12 bytes even when a chunk has no data.
    while (size - pos >= 12) {
        const std::uint32_t length = getBe32(bytes + pos);
        // Compares with what is left rather than adding to pos, so a huge length cannot wrap. With
        // 20 bytes left, a length of up to 8 is taken.
        if (length > size - pos - 12) break;
        Chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(bytes + pos + 4), 4);
        chunk.data.assign(bytes + pos + 8, bytes + pos + 8 + length);
        out.chunks.push_back(std::move(chunk));
        pos += 12 + length;
    }
    // Whatever does not read as a whole chunk is kept, so that toBytes can write it back.
    out.tail.assign(bytes + pos, bytes + size);
    return true;
}

Bytes toBytes(const Png& png) {
    Bytes out = png.signature;
    for (const Chunk& chunk : png.chunks) {
        appendBe32(out, static_cast<std::uint32_t>(chunk.data.size()));
        const std::size_t typeAt = out.size();
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        // The CRC covers type and data but not the length, which is why typeAt is taken after the
        // length is written.
        appendBe32(out, static_cast<std::uint32_t>(crc32_z(0, out.data() + typeAt, out.size() - typeAt)));
    }
    out.insert(out.end(), png.tail.begin(), png.tail.end());
    return out;
}

Chunk headerChunk(const Header& header) {
    Chunk chunk{"IHDR", {}};
    appendBe32(chunk.data, header.width);
    appendBe32(chunk.data, header.height);
    for (std::uint8_t field : {header.bitDepth, header.colourType, header.compression, header.filter, header.interlace})
        chunk.data.push_back(field);
    return chunk;
}

bool readHeader(const Png& png, Header& out) {
    const std::size_t at = firstChunkOf(png, "IHDR");
    if (at == png.chunks.size() || png.chunks[at].data.size() != kHeaderSize) return false;
    const std::uint8_t* d = png.chunks[at].data.data();
    out = Header{getBe32(d), getBe32(d + 4), d[8], d[9], d[10], d[11], d[12]};
    return true;
}

std::size_t rowBytesFor(const Header& header) {
    std::uint64_t total = 0;
    for (const Pass& pass : passesOf(header)) total += pass.height * pass.stride;
    return static_cast<std::size_t>(std::min<std::uint64_t>(total, kMaxRows));
}

void forEachRow(const Header& header, std::size_t limit, const std::function<void(std::size_t)>& visit) {
    std::uint64_t at = 0;
    for (const Pass& pass : passesOf(header))
        for (std::uint64_t row = 0; row < pass.height; ++row, at += pass.stride) {
            // Only the start of a row is held below the limit; the row itself may run past it, so
            // `visit` must check before it touches more than the first byte.
            if (at >= limit) return;
            visit(static_cast<std::size_t>(at));
        }
}

Bytes imageStream(const Png& png, std::size_t* pieces) {
    Bytes stream;
    std::size_t count = 0;
    for (const Chunk& chunk : png.chunks) {
        if (chunk.type != "IDAT") continue;
        stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
        ++count;
    }
    if (pieces != nullptr) *pieces = count;
    return stream;
}

void setImageStream(Png& png, const Bytes& stream, std::size_t pieces) {
    // This index stays right after the erase below, since no IDAT stands before the first one.
    // Without any, the data goes before IEND, or to the end if that is missing too.
    std::size_t at = firstChunkOf(png, "IDAT");
    if (at == png.chunks.size()) at = firstChunkOf(png, "IEND");
    png.chunks.erase(
        std::remove_if(png.chunks.begin(), png.chunks.end(), [](const Chunk& chunk) { return chunk.type == "IDAT"; }),
        png.chunks.end());
    // At least one IDAT is written, even for an empty stream, and never more pieces than bytes.
    pieces = std::max<std::size_t>(1, std::min(pieces, stream.size()));
    for (std::size_t p = 0; p < pieces; ++p) {
        // Neighbouring pieces share their bounds, so no byte is lost or doubled: 10 bytes in 3
        // pieces give 0-3, 3-6 and 6-10.
        const std::size_t from = stream.size() * p / pieces, to = stream.size() * (p + 1) / pieces;
        Chunk chunk{"IDAT", Bytes(stream.begin() + static_cast<std::ptrdiff_t>(from),
                                  stream.begin() + static_cast<std::ptrdiff_t>(to))};
        png.chunks.insert(png.chunks.begin() + static_cast<std::ptrdiff_t>(at + p), std::move(chunk));
    }
}

Bytes inflateImageData(const Png& png) {
    const Bytes stream = imageStream(png);
    Bytes rows;
    std::size_t used = 0;
    // The result is ignored on purpose of use: a damaged stream gives the rows that came out
    // before the damage.
    inflateInto(stream.data(), stream.size(), false, rows, used);
    return rows;
}

void setImageData(Png& png, const Bytes& rows, int level, std::size_t pieces) {
    Bytes stream(compressBound(static_cast<uLong>(rows.size())));
    uLongf size = static_cast<uLongf>(stream.size());
    // On failure the picture keeps its old image data.
    if (compress2(stream.data(), &size, rows.data(), static_cast<uLong>(rows.size()), level) != Z_OK) return;
    stream.resize(size);
    setImageStream(png, stream, pieces);
}

bool repairZlibStream(Bytes& stream) {
    if (stream.size() < 2) return false;
    // FCHECK makes CMF * 256 + FLG a multiple of 31.
    const unsigned withoutCheck = stream[0] * 256u + (stream[1] & 0xE0u);
    // For 0x78 and flag bits 0x80 the sum is 30848, which leaves 3, so 28 is added and the byte
    // becomes 0x9C. The outer remainder turns 31 into 0.
    stream[1] = static_cast<std::uint8_t>((stream[1] & 0xE0u) | ((31 - withoutCheck % 31) % 31));
    const std::size_t deflateAt = (stream[1] & 0x20) ? 6 : 2;  // after the preset dictionary's id
    if (stream.size() < deflateAt) return false;
    Bytes rows;
    std::size_t used = 0;
    // Inflated raw so that a wrong Adler-32 cannot stop it; `used` then tells where the checksum
    // belongs. On failure the corrected flag byte stays in the stream.
    if (!inflateInto(stream.data() + deflateAt, stream.size() - deflateAt, true, rows, used)) return false;
    const std::size_t adlerAt = deflateAt + used;
    // Makes room when the checksum is cut short; bytes after it are left alone.
    if (stream.size() < adlerAt + 4) stream.resize(adlerAt + 4);
    putBe32(&stream[adlerAt], static_cast<std::uint32_t>(adler32_z(adler32(0, Z_NULL, 0), rows.data(), rows.size())));
    return true;
}

Png pngOf(const Header& header, const std::vector<Chunk>& extra, const Bytes& rows, std::size_t idatPieces) {
    Png png;
    png.signature.assign(kSignature, kSignature + sizeof kSignature);
    png.chunks.push_back(headerChunk(header));
    png.chunks.insert(png.chunks.end(), extra.begin(), extra.end());
    // IEND has to be in place first, because setImageStream puts the new IDAT chunks in front of
    // it.
    png.chunks.push_back(Chunk{"IEND", {}});
    setImageData(png, rows, Z_BEST_COMPRESSION, idatPieces);
    return png;
}

}  // namespace pngfuzz

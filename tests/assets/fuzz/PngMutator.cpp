#include "tests/assets/fuzz/PngMutator.h"

#include <zlib.h>

#include <algorithm>

namespace pngfuzz {
namespace {

using fuzzmut::ByteMutator;
using fuzzmut::putBe32;
using fuzzmut::Random;

Bytes randomBytes(Random& random, std::size_t count) {
    Bytes bytes(count);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random.below(256));
    return bytes;
}

Bytes zlibOf(const Bytes& data) {
    Bytes stream(compressBound(static_cast<uLong>(data.size())));
    uLongf size = static_cast<uLongf>(stream.size());
    compress(stream.data(), &size, data.data(), static_cast<uLong>(data.size()));
    stream.resize(size);
    return stream;
}

Bytes textOf(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }

// A level that keeps a large image quick to deflate.
int levelFor(Random& random, std::size_t size) { return size > (256u << 10) ? 1 : random.pick({0, 1, 6, 9}); }

std::size_t anyChunk(const Png& png, Random& random) {
    return random.below(static_cast<std::uint32_t>(png.chunks.size()));
}

// A width or height: near the edges of the reader's limits and of 32 bits.
std::uint32_t edgeDimension(Random& random) {
    if (random.oneIn(2)) return 1 + random.below(random.oneIn(2) ? 16 : 300);
    return static_cast<std::uint32_t>(fuzzmut::edgeValue(random, {4096, 1000000, 0x7FFFFFFF}));
}

void chunkBytes(Png& png, Random& random, ByteMutator bytes) {
    if (!png.chunks.empty()) fuzzmut::mutateRange(png.chunks[anyChunk(png, random)].data, 0, 64, bytes);
}

// Filter types at the start of each row of `header`, mostly valid ones.
void refilter(const Header& header, Bytes& rows, Random& random) {
    forEachRow(header, rows.size(), [&](std::size_t at) {
        rows[at] = static_cast<std::uint8_t>(random.oneIn(64) ? random.below(256) : random.below(5));
    });
}

// Rows of the size `header` asks for (or a little off it), filtered again;
// the new bytes are zero, which large images deflate to little.
Bytes reshapedRows(const Png& png, const Header& header, Random& random) {
    Bytes rows = inflateImageData(png);
    std::size_t size = rowBytesFor(header);
    if (random.oneIn(4)) {  // a few bytes short or over
        const std::size_t delta = random.below(5);
        size = random.oneIn(2) ? size - std::min(size, delta) : std::min(kMaxRows, size + delta);
    }
    rows.resize(size);
    refilter(header, rows, random);
    return rows;
}

// Where a chunk that belongs before the image data goes: after IHDR,
// before the first IDAT.
std::size_t beforeImageData(const Png& png, Random& random) {
    std::size_t idat = 0;
    while (idat < png.chunks.size() && png.chunks[idat].type != "IDAT") ++idat;
    const std::size_t first = std::min<std::size_t>(1, idat);
    return first + random.below(static_cast<std::uint32_t>(idat - first + 1));
}

// A colour type and bit depth, mostly a pair the format allows; a palette
// image is given a palette when it has none.
void changePixelFormat(Png& png, Header& header, Random& random) {
    static const std::uint8_t kPairs[][2] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                                             {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    const auto& pair = kPairs[random.below(sizeof kPairs / sizeof kPairs[0])];
    header.colourType = pair[0];
    header.bitDepth = pair[1];
    if (random.oneIn(8)) header.bitDepth = static_cast<std::uint8_t>(random.below(256));
    if (random.oneIn(8)) header.colourType = static_cast<std::uint8_t>(random.below(256));
    const bool hasPalette =
        std::any_of(png.chunks.begin(), png.chunks.end(), [](const Chunk& chunk) { return chunk.type == "PLTE"; });
    if (header.colourType != 3 || hasPalette || random.oneIn(4)) return;
    const std::size_t entries = std::min<std::size_t>(256, std::size_t{1} << std::min<int>(header.bitDepth, 8));
    png.chunks.insert(png.chunks.begin() + static_cast<std::ptrdiff_t>(beforeImageData(png, random)),
                      Chunk{"PLTE", randomBytes(random, 3 * entries)});
}

// A field of IHDR; often the image data is then made the size the new
// header asks for.
void changeHeader(Png& png, Random& random, ByteMutator) {
    Header header;
    if (!readHeader(png, header)) {
        header = Header{1, 1};
        png.chunks.insert(png.chunks.begin(), headerChunk(header));
    }
    switch (random.below(4)) {
    case 0: {
        const std::uint32_t side = edgeDimension(random);
        header.width = random.oneIn(4) ? side : header.width;
        header.height = random.oneIn(4) ? side : header.height;
        if (header.width == header.height || !random.oneIn(4)) header.width = header.height = side;
        break;
    }
    case 1:
        changePixelFormat(png, header, random);
        break;
    case 2:
        header.interlace = static_cast<std::uint8_t>(random.oneIn(5) ? random.below(256) : random.below(2));
        break;
    default:
        (random.oneIn(2) ? header.compression : header.filter) = static_cast<std::uint8_t>(random.below(3));
        break;
    }
    for (Chunk& chunk : png.chunks)
        if (chunk.type == "IHDR" && chunk.data.size() == kHeaderSize) {
            chunk = headerChunk(header);
            break;
        }
    if (random.oneIn(3)) return;
    const Bytes rows = reshapedRows(png, header, random);
    setImageData(png, rows, levelFor(random, rows.size()), 1 + random.below(3));
}

// The filtered rows behind the zlib stream: their bytes, their filter
// types, or their length; deflated again into one to four IDAT chunks.
void changeRows(Png& png, Random& random, ByteMutator bytes) {
    Header header;
    const bool known = readHeader(png, header);
    Bytes rows = inflateImageData(png);
    switch (random.below(3)) {
    case 0:
        fuzzmut::mutateRange(rows, random.below(static_cast<std::uint32_t>(rows.size() + 1)), 64, bytes);
        break;
    case 1:
        if (known) refilter(header, rows, random);
        break;
    default:
        rows = known ? reshapedRows(png, header, random) : randomBytes(random, random.below(64));
        break;
    }
    setImageData(png, rows, levelFor(random, rows.size()), 1 + random.below(4));
}

// The zlib stream's own bytes: its header (window size, level, preset
// dictionary) or its deflate data; FCHECK and the Adler-32 are then made
// right where the deflate data still inflates to its end.
void changeStream(Png& png, Random& random, ByteMutator bytes) {
    std::size_t pieces = 0;
    Bytes stream = imageStream(png, &pieces);
    if (stream.size() < 2) return;
    switch (random.below(3)) {
    case 0: {  // CINFO, the window size (up to 7), and CM, the method (8)
        const std::uint32_t window = random.oneIn(4) ? random.below(16) : random.below(8);
        stream[0] = static_cast<std::uint8_t>((window << 4) | (random.oneIn(4) ? random.below(16) : 8));
        break;
    }
    case 1:
        stream[1] = static_cast<std::uint8_t>((random.below(4) << 6) | (stream[1] & 0x3F));
        if (random.oneIn(4)) {
            stream[1] ^= 0x20;  // a preset dictionary, whose id follows
            const Bytes id = randomBytes(random, 4);
            if (stream[1] & 0x20) stream.insert(stream.begin() + 2, id.begin(), id.end());
        }
        break;
    default:
        fuzzmut::mutateRange(stream, 2, 16, bytes);
        break;
    }
    repairZlibStream(stream);
    setImageStream(png, stream, pieces);
}

// A chunk of a type the reader knows, with data of a plausible shape and
// an edge length, or one it does not know, or a copy of one already there.
Chunk newChunk(const Png& png, Random& random) {
    const std::size_t entries = random.pick<std::size_t>({0, 1, 2, 16, 255, 256, 257, 1 + random.below(256)});
    switch (random.below(16)) {
    case 0:
        return {"PLTE", randomBytes(random, 3 * entries + (random.oneIn(4) ? random.below(3) : 0))};
    case 1:
        return {"tRNS", randomBytes(random, random.oneIn(2) ? random.pick<std::size_t>({1, 2, 6}) : entries)};
    case 2:
        return {"gAMA", randomBytes(random, 4)};
    case 3:
        return {"cHRM", randomBytes(random, 32)};
    case 4:
        return {"sRGB", {static_cast<std::uint8_t>(random.below(5))}};
    case 5: {
        Bytes data = textOf("icc");
        data.insert(data.end(), {0, 0});
        const Bytes profile = zlibOf(randomBytes(random, random.pick<std::size_t>({0, 4, 132, 200})));
        data.insert(data.end(), profile.begin(), profile.end());
        return {"iCCP", data};
    }
    case 6:
        return {"sBIT", randomBytes(random, 1 + random.below(4))};
    case 7:
        return {"bKGD", randomBytes(random, random.pick<std::size_t>({1, 2, 6}))};
    case 8:
        return {"hIST", randomBytes(random, 2 * entries)};
    case 9:
        return {"pHYs", randomBytes(random, 9)};
    case 10:
        return {"tIME", randomBytes(random, 7)};
    case 11: {
        Bytes data = textOf("Title");
        data.insert(data.end(), {0, 0});
        const Bytes text = zlibOf(textOf("words"));
        data.insert(data.end(), text.begin(), text.end());
        return {random.oneIn(2) ? "zTXt" : "tEXt", data};
    }
    case 12:
        return {random.pick({"IEND", "IDAT", "vrOk", "VROK", "eXIf", "sPLT", "iTXt"}),
                randomBytes(random, random.below(16))};
    default:
        return png.chunks.empty() ? Chunk{"IEND", {}} : png.chunks[anyChunk(png, random)];
    }
}

void insertChunk(Png& png, Random& random, ByteMutator) {
    Chunk chunk = newChunk(png, random);
    // Most chunks matter between IHDR and the image data.
    const std::size_t at = !random.oneIn(4) ? beforeImageData(png, random)
                                            : random.below(static_cast<std::uint32_t>(png.chunks.size() + 1));
    png.chunks.insert(png.chunks.begin() + static_cast<std::ptrdiff_t>(at), std::move(chunk));
}

void dropChunk(Png& png, Random& random, ByteMutator) {
    if (png.chunks.empty() || random.oneIn(8)) return png.tail.clear();
    fuzzmut::dropOne(png.chunks, random);
}

void repeatChunk(Png& png, Random& random, ByteMutator) { fuzzmut::repeatOne(png.chunks, random, 3); }

void moveChunk(Png& png, Random& random, ByteMutator) { fuzzmut::moveOne(png.chunks, random); }

// A letter's case bit: critical or ancillary, public or private, reserved,
// safe to copy or not.
void changeChunkType(Png& png, Random& random, ByteMutator) {
    if (!png.chunks.empty()) png.chunks[anyChunk(png, random)].type[random.below(4)] ^= 0x20;
}

constexpr fuzzmut::WeightedMutation<Png> kMutations[] = {
    {chunkBytes, 3}, {changeHeader, 4}, {changeRows, 4}, {changeStream, 3},    {insertChunk, 3},
    {dropChunk, 1},  {repeatChunk, 1},  {moveChunk, 1},  {changeChunkType, 1},
};

}  // namespace

void mutatePng(Png& png, Random& random, ByteMutator bytes) { fuzzmut::applyWeighted(kMutations, png, random, bytes); }

std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed, ByteMutator bytes) {
    return fuzzmut::mutateInput(fuzzmut::Format<Png>{parse, mutatePng, toBytes, 2}, data, size, maxSize, seed, bytes);
}

}  // namespace pngfuzz

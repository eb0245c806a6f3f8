// The PNG fuzzer's custom mutator. Every chunk carries a CRC and the image
// data a zlib stream with its own check, so a plain byte mutation is mostly
// refused before the reader looks at what the bytes say. This one changes
// the header's fields, the chunks and their order, the filtered rows behind
// the zlib stream and the stream's own bytes, then writes every length, CRC,
// FCHECK and Adler-32 right; a share of its mutations stay plain bytes, so
// that damaged checks are still tried.
#pragma once

#include "tests/assets/fuzz/MutationSupport.h"
#include "tests/assets/fuzz/PngChunks.h"

#include <cstddef>
#include <cstdint>

namespace pngfuzz {

// One mutation of a parsed PNG, chosen by `random`; `bytes` mutates what
// has no structure of its own (chunk data, rows, deflate data).
void mutatePng(Png& png, fuzzmut::Random& random, fuzzmut::ByteMutator bytes);

// LLVMFuzzerCustomMutator's work: mutates the `size` bytes at `data` in
// place within `maxSize` and returns their new size.
std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                   fuzzmut::ByteMutator bytes);

}  // namespace pngfuzz

// The archive fuzzer's custom mutator. A plain byte mutation nearly always
// breaks a header CRC, and the walk refuses the block before it reaches the
// sums of positions and sizes behind the CRC. This one changes the fields of
// the blocks (types, flags, sizes near the edges, names, methods) and their
// order, then makes every header CRC right again; a share of its mutations
// stay plain bytes, so that damaged CRCs are still tried.
#pragma once

#include "tests/assets/fuzz/MutationSupport.h"
#include "tests/assets/fuzz/RarBlocks.h"

#include <cstddef>
#include <cstdint>

namespace rarfuzz {

// One mutation of a parsed archive, chosen by `random`; `bytes` mutates
// what has no structure of its own (header bytes, member data).
void mutateArchive(Archive& archive, fuzzmut::Random& random, fuzzmut::ByteMutator bytes);

// LLVMFuzzerCustomMutator's work: mutates the `size` bytes at `data` in
// place within `maxSize` and returns their new size.
std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed,
                   fuzzmut::ByteMutator bytes);

// LLVMFuzzerCustomCrossOver's work: the blocks of the first archive with a
// run of the second's blocks spliced in, into `out`; 0 when either input is
// no archive, the result does not fit, or (one call in two) it declines.
std::size_t crossOver(const std::uint8_t* first, std::size_t firstSize, const std::uint8_t* second,
                      std::size_t secondSize, std::uint8_t* out, std::size_t maxOutSize, unsigned seed);

}  // namespace rarfuzz

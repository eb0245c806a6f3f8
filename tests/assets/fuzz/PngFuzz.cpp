// Any bytes as the PNG that png2raw reads: it must neither crash nor make a
// picture larger than the command takes, and what it gives back must hold
// exactly edge * edge * components bytes. Inputs are mutated by chunk and
// field, with their checksums made right (PngMutator.h).
#include "tests/assets/fuzz/PngMutator.h"
#include "tools/inspector/Inspector.h"

#include <cstddef>
#include <cstdint>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    return pngfuzz::mutate(data, size, maxSize, seed, LLVMFuzzerMutate);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    inspector::RawImage raw;
    std::string error;
    if (!inspector::decodePng(data, size, raw, error)) return 0;
    if (raw.edge < 1 || raw.edge > inspector::kMaxRawEdge) __builtin_trap();
    if (raw.components != 3 && raw.components != 4) __builtin_trap();
    if (raw.pixels.size() != static_cast<std::size_t>(raw.edge) * raw.edge * raw.components) __builtin_trap();
    return 0;
}

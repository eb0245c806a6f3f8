// What the fuzzers' custom mutators share: a seeded random source, the
// values that sums of sizes and positions go wrong at, byte-order helpers,
// the byte mutation that libFuzzer lends them, and the frame of a mutator
// (plain bytes or structure, checksums made right) that each format fills in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

namespace fuzzmut {

using Bytes = std::vector<std::uint8_t>;

// Mutates the `size` bytes at `data` in place, growing them up to `maxSize`,
// and returns their new size: libFuzzer's own LLVMFuzzerMutate in the
// fuzzers (with its dictionary and comparison hints), a stand-in in tests.
using ByteMutator = std::size_t (*)(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// Deterministic for one seed, so libFuzzer can replay a mutation.
class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    // 0 to n - 1; 0 when n is 0.
    std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(engine_() % n); }
    bool oneIn(std::uint32_t n) { return below(n) == 0; }
    std::uint64_t any64() { return (static_cast<std::uint64_t>(engine_()) << 32) | engine_(); }
    template <class T>
    T pick(std::initializer_list<T> values) {
        return values.begin()[below(static_cast<std::uint32_t>(values.size()))];
    }

private:
    std::mt19937 engine_;
};

// A list of blocks or chunks changed as a list: one dropped, one repeated
// up to `most` times in a row, one moved elsewhere.
template <class T>
void dropOne(std::vector<T>& items, Random& random) {
    if (!items.empty()) items.erase(items.begin() + random.below(static_cast<std::uint32_t>(items.size())));
}

template <class T>
void repeatOne(std::vector<T>& items, Random& random, std::uint32_t most) {
    if (items.empty()) return;
    const std::size_t at = random.below(static_cast<std::uint32_t>(items.size()));
    const T copy = items[at];
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), 1 + random.below(most), copy);
}

template <class T>
void moveOne(std::vector<T>& items, Random& random) {
    if (items.size() < 2) return;
    const std::size_t from = random.below(static_cast<std::uint32_t>(items.size()));
    T item = std::move(items[from]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(from));
    const std::size_t to = random.below(static_cast<std::uint32_t>(items.size() + 1));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
}

// A value near an edge where sums of sizes go wrong: 0, 2^16, 2^31, 2^32,
// 2^63, 2^64 (small negative numbers), near one of `anchors` (what is left
// of the file, say), or any value at all.
inline std::uint64_t edgeValue(Random& random, const std::vector<std::uint64_t>& anchors) {
    const auto near = [&random](std::uint64_t edge) { return edge + random.below(33) - std::uint64_t{16}; };
    switch (random.below(anchors.empty() ? 8 : 10)) {
    case 0:
        return random.below(17);
    case 1:
        return near(1ull << 16);
    case 2:
        return near(1ull << 31);
    case 3:
        return near(1ull << 32);
    case 4:
        return near(1ull << 63);
    case 5:
        return 0 - std::uint64_t{1} - random.below(300);
    case 6:
        return random.any64() >> random.below(64);
    case 7:
        return random.any64() & 0xFFFFFFFFu;
    default: {
        const std::uint64_t anchor = anchors.begin()[random.below(static_cast<std::uint32_t>(anchors.size()))];
        return random.oneIn(2) ? anchor : anchor + random.below(9) - std::uint64_t{4};
    }
    }
}

// Runs `mutate` over the bytes from `from` to the end, which may grow by
// up to `grow` bytes or shrink.
inline void mutateRange(Bytes& bytes, std::size_t from, std::size_t grow, ByteMutator mutate) {
    if (from > bytes.size()) return;
    Bytes part(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
    const std::size_t size = part.size();
    part.resize(size + grow);
    part.resize(size == 0 && grow == 0 ? 0 : mutate(part.data(), size, part.size()));
    bytes.resize(from);
    bytes.insert(bytes.end(), part.begin(), part.end());
}

inline std::uint64_t getLe(const std::uint8_t* p, int count) {
    std::uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

inline void putLe(std::uint8_t* p, std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::uint32_t getBe32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

inline void putBe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

template <class Parsed>
struct WeightedMutation {
    void (*apply)(Parsed& parsed, Random& random, ByteMutator bytes);
    std::uint32_t weight;
};

// Applies one of `mutations`, chosen in proportion to their weights.
template <class Parsed, std::size_t N>
void applyWeighted(const WeightedMutation<Parsed> (&mutations)[N], Parsed& parsed, Random& random, ByteMutator bytes) {
    std::uint32_t total = 0;
    for (const WeightedMutation<Parsed>& m : mutations) total += m.weight;
    std::uint32_t choice = random.below(total);
    for (const WeightedMutation<Parsed>& m : mutations) {
        if (choice < m.weight) return m.apply(parsed, random, bytes);
        choice -= m.weight;
    }
}

// A format as a custom mutator handles it: read into `Parsed`, mutated
// there, written back with every checksum right.
template <class Parsed>
struct Format {
    bool (*parse)(const std::uint8_t* bytes, std::size_t size, Parsed& out);
    void (*mutate)(Parsed& parsed, Random& random, ByteMutator bytes);
    Bytes (*toBytes)(const Parsed& parsed);
    std::uint32_t maxStacked;  // structured mutations in one call, at most
};

// A custom mutator's work on the `size` bytes at `data`, within `maxSize`:
// two calls in ten mutate plain bytes and leave the checksums as they fall;
// two mutate plain bytes, then write the result back with its checksums
// right; the others make 1 to maxStacked structured mutations. Bytes that do
// not parse, or a result too large, are mutated as plain bytes.
template <class Parsed>
std::size_t mutateInput(const Format<Parsed>& format, std::uint8_t* data, std::size_t size, std::size_t maxSize,
                        unsigned seed, ByteMutator bytes) {
    Random random(seed);
    const std::uint32_t path = random.below(10);
    Parsed parsed;
    if (path < 2 || !format.parse(data, size, parsed)) return bytes(data, size, maxSize);
    if (path < 4) {
        const std::size_t mutated = bytes(data, size, maxSize);
        if (!format.parse(data, mutated, parsed)) return mutated;
    } else {
        for (std::uint32_t count = 1 + random.below(format.maxStacked); count > 0; --count)
            format.mutate(parsed, random, bytes);
    }
    const Bytes out = format.toBytes(parsed);
    if (out.size() > maxSize) return bytes(data, size, maxSize);
    std::copy(out.begin(), out.end(), data);
    return out.size();
}

}  // namespace fuzzmut

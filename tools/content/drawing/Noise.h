// Deterministic randomness: a small generator with a fixed seed, and
// gradient noise in two (optionally periodic) and three dimensions. The
// same seed gives the same numbers on every machine.
#pragma once

#include <cstdint>

namespace content {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint32_t next();
    // Uniform in [0, 1).
    float uniform();
    float uniform(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t state_;
};

std::uint32_t hashInts(int x, int y, int z, std::uint32_t seed);

// Gradient noise in about -1..1. With a period p > 0 the 2D noise repeats
// every p units along both axes (p whole).
float noise2(float x, float y, std::uint32_t seed, int period = 0);
float noise3(float x, float y, float z, std::uint32_t seed);

// Sums of octaves, each twice the frequency and `gain` times the amplitude
// of the one before; normalised to about -1..1.
float fbm2(float x, float y, int octaves, std::uint32_t seed, int period = 0, float gain = 0.5f);
float fbm3(float x, float y, float z, int octaves, std::uint32_t seed, float gain = 0.5f);

}  // namespace content

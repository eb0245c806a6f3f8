/*
 * Produces repeatable pseudo-random numbers and smooth noise from integer arithmetic on a seed.
 * Rng carries a state that advances with each draw, while the noise functions keep none: they hash
 * lattice corners into gradients and blend the results. The fbm functions stack several such
 * layers at doubling frequency.
 */
#include "tools/content/drawing/Noise.h"

#include <cmath>
#include <initializer_list>

namespace content {

// The state moves by an odd constant, so it runs through all 2^64 values before repeating. Any
// extra draw shifts every later number of the same generator.
std::uint32_t Rng::next() {
    // splitmix64, cut to 32 bits
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// Keeps 24 bits, which a float holds exactly. The largest result is 16777215 / 16777216, so
// rounding can't reach 1.
float Rng::uniform() { return static_cast<float>(next() >> 8) / 16777216.0f; }

// Coordinates are mixed in one after another, so their order matters to the result. Everything is
// unsigned, where overflow wraps by definition, and negative coordinates are fine.
std::uint32_t hashInts(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    for (const int v : {x, y, z}) {
        h ^= static_cast<std::uint32_t>(v) + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
    }
    h *= 0xC2B2AE35u;
    return h ^ (h >> 16);
}

namespace {

// Slope and curvature are both zero at 0 and 1, so neighbouring cells join without visible
// creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

int wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder takes the sign of v, so with period 4 the value -1 gives -1 and is lifted to
    // 3.
    const int m = v % period;
    return m < 0 ? m + period : m;
}

// Sixteen hash bits choose the angle of a unit gradient; the result is its dot product with the
// offset from that corner.
float grad2(int x, int y, std::uint32_t seed, float dx, float dy) {
    const float a = static_cast<float>(hashInts(x, y, 0, seed) & 0xFFFF) * (6.2831853f / 65536.0f);
    return std::cos(a) * dx + std::sin(a) * dy;
}

float grad3(int x, int y, int z, std::uint32_t seed, float dx, float dy, float dz) {
    // One of the twelve edge directions of a cube.
    switch (hashInts(x, y, z, seed) % 12u) {
    case 0:
        return dx + dy;
    case 1:
        return -dx + dy;
    case 2:
        return dx - dy;
    case 3:
        return -dx - dy;
    case 4:
        return dx + dz;
    case 5:
        return -dx + dz;
    case 6:
        return dx - dz;
    case 7:
        return -dx - dz;
    case 8:
        return dy + dz;
    case 9:
        return -dy + dz;
    case 10:
        return dy - dz;
    default:
        return -dy - dz;
    }
}

}  // namespace

float noise2(float x, float y, std::uint32_t seed, int period) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float dx = x - fx, dy = y - fy;
    // Only the corner numbers are wrapped, not the offsets. With period 4, cell 3 uses corners 3
    // and 0, so its far edge meets cell 0 without a seam.
    const int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    const int y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
    const float u = fade(dx), v = fade(dy);
    const float a = lerp(grad2(x0, y0, seed, dx, dy), grad2(x1, y0, seed, dx - 1, dy), u);
    const float b = lerp(grad2(x0, y1, seed, dx, dy - 1), grad2(x1, y1, seed, dx - 1, dy - 1), u);
    // Unit gradients reach at most about 0.707 at the middle of a cell, and the factor stretches
    // that to 1.
    return lerp(a, b, v) * 1.41421356f;
}

float noise3(float x, float y, float z, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const float dx = x - fx, dy = y - fy, dz = z - fz;
    const float u = fade(dx), v = fade(dy), w = fade(dz);
    float layers[2];
    // Blends the four corners of the near z layer, then those of the far one, whose z offset is
    // one less.
    for (int k = 0; k < 2; ++k) {
        const float gz = dz - static_cast<float>(k);
        const float a =
            lerp(grad3(ix, iy, iz + k, seed, dx, dy, gz), grad3(ix + 1, iy, iz + k, seed, dx - 1, dy, gz), u);
        const float b = lerp(grad3(ix, iy + 1, iz + k, seed, dx, dy - 1, gz),
                             grad3(ix + 1, iy + 1, iz + k, seed, dx - 1, dy - 1, gz), u);
        layers[k] = lerp(a, b, v);
    }
    return lerp(layers[0], layers[1], w);
}

// Needs at least one octave, since the sum is divided by the total amplitude. Three octaves at
// gain 0.5 divide by 1.75.
float fbm2(float x, float y, int octaves, std::uint32_t seed, int period, float gain) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        // The lattice gets finer with each octave, so its period must grow as well: period 4
        // becomes 8 at frequency 2, which is the same distance in x and y.
        const int p = period > 0 ? period * static_cast<int>(frequency) : 0;
        // Each octave has its own seed, otherwise the layers would be scaled copies of one
        // pattern.
        sum += amplitude * noise2(x * frequency, y * frequency, seed + static_cast<std::uint32_t>(i) * 101u, p);
        total += amplitude;
        amplitude *= gain;
        frequency *= 2.0f;
    }
    return sum / total;
}

float fbm3(float x, float y, float z, int octaves, std::uint32_t seed, float gain) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude *
               noise3(x * frequency, y * frequency, z * frequency, seed + static_cast<std::uint32_t>(i) * 101u);
        total += amplitude;
        amplitude *= gain;
        frequency *= 2.0f;
    }
    return sum / total;
}

}  // namespace content

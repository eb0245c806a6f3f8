/*
 * Generates float signals, shapes them and turns them into 16-bit samples. A waveform is summed
 * once from sine partials into a table, which is then read at any phase; harmonicsBelow gives the
 * partial count for a pitch. Filter and Noise carry state between calls, so their samples must be
 * made in time order, with a separate Filter for each independent signal. Normalizing and fading
 * edit a finished signal in place, and conversion to PCM comes last because it clips anything
 * outside -1..1.
 */
#include "tools/content/tune/Synth.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr int kTableSize = 4096;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

Wavetable Wavetable::saw(int harmonics) {
    Wavetable w;
    w.table_.assign(kTableSize, 0.0f);
    for (int i = 0; i < kTableSize; ++i) {
        double sum = 0.0;
        for (int k = 1; k <= harmonics; ++k) {
            // A gentle taper of the top partials keeps the edge free of ringing.
            const double taper = std::cos(0.5 * kPi * (k - 1) / std::max(1, harmonics));
            sum += taper * std::sin(2.0 * kPi * k * i / kTableSize) / k;
        }
        w.table_[static_cast<std::size_t>(i)] = static_cast<float>(sum * 2.0 / kPi);
    }
    return w;
}

Wavetable Wavetable::square(int harmonics) {
    Wavetable w;
    w.table_.assign(kTableSize, 0.0f);
    for (int i = 0; i < kTableSize; ++i) {
        double sum = 0.0;
        for (int k = 1; k <= harmonics; k += 2) {
            const double taper = std::cos(0.5 * kPi * (k - 1) / std::max(1, harmonics));
            sum += taper * std::sin(2.0 * kPi * k * i / kTableSize) / k;
        }
        w.table_[static_cast<std::size_t>(i)] = static_cast<float>(sum * 4.0 / kPi);
    }
    return w;
}

// A single partial still gets the saw's 2 / pi scale, so this sine peaks at about 0.64, not 1.
Wavetable Wavetable::sine() { return saw(1); }

float Wavetable::at(double phase) const {
    // Subtracting the floor also wraps negative phases: -0.25 becomes 0.75, index 3072. The modulo
    // below joins the last entry to the first.
    const double p = (phase - std::floor(phase)) * kTableSize;
    const int i = static_cast<int>(p);
    const float k = static_cast<float>(p - i);
    const float a = table_[static_cast<std::size_t>(i % kTableSize)];
    const float b = table_[static_cast<std::size_t>((i + 1) % kTableSize)];
    return a + (b - a) * k;
}

int harmonicsBelow(double frequency, double limit) { return std::max(1, static_cast<int>(limit / frequency)); }

float Filter::process(float in, double cutoff, double resonance) {
    // Keeping the cutoff under half the rate holds the tangent below its pole; at 44100 Hz the
    // ceiling is 19845 Hz.
    cutoff = std::clamp(cutoff, 10.0, 0.45 * rate_);
    const double g = std::tan(kPi * cutoff / rate_);
    const double k = 1.0 / std::max(0.5, resonance);
    const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
    case Mode::low:
        return static_cast<float>(v2);
    case Mode::band:
        return static_cast<float>(v1);
    default:
        return static_cast<float>(in - k * v1 - v2);
    }
}

// The seed must not be zero: shifts and xors would keep the state at zero and each result at -1.
float Noise::next() {
    // xorshift64*, top 24 bits.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(v >> 40) / 8388608.0f - 1.0f;
}

float decay(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }

float attackRamp(double t, double attack) {
    return attack <= 0.0 ? 1.0f : static_cast<float>(std::min(1.0, t / attack));
}

void normalize(Signal& s, float peak) {
    float top = 0.0f;
    for (const float v : s) top = std::max(top, std::fabs(v));
    // A silent signal is left alone, which avoids dividing by zero.
    if (top <= 0.0f) return;
    for (float& v : s) v *= peak / top;
}

void fadeEdges(Signal& s, int rate, double seconds, bool end) {
    // Capping at half the length keeps the two fades from overlapping in a short sample.
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= k;
        if (end) s[s.size() - 1 - i] *= k;
    }
}

std::vector<std::int16_t> toPcm16(const Signal& s) {
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

}  // namespace content

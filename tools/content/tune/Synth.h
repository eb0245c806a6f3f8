// Sound synthesis for the tune's instruments: band-limited wavetables, a
// state-variable filter, envelopes, noise. Everything works on float
// signals at a given sample rate and is deterministic.
#pragma once

#include <cstdint>
#include <vector>

namespace content {

using Signal = std::vector<float>;

// One period of a waveform built from its first `harmonics` partials, read
// at a phase in cycles with linear interpolation.
class Wavetable {
public:
    static Wavetable saw(int harmonics);
    static Wavetable square(int harmonics);
    static Wavetable sine();
    float at(double phase) const;

private:
    std::vector<float> table_;
};

// The number of partials that stay below `limit` Hz for a tone of `frequency`.
int harmonicsBelow(double frequency, double limit);

// A state-variable filter (trapezoidal, stable at any cutoff below Nyquist).
class Filter {
public:
    enum class Mode { low, band, high };
    Filter(Mode mode, int rate) : mode_(mode), rate_(rate) {}
    float process(float in, double cutoff, double resonance);

private:
    Mode mode_;
    int rate_;
    double ic1_ = 0, ic2_ = 0;
};

// White noise in -1..1 from a fixed seed.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    float next();

private:
    std::uint64_t state_;
};

// exp(-t / tau): 1 at t = 0.
float decay(double t, double tau);
// A linear attack over `attack` seconds then 1.
float attackRamp(double t, double attack);

// Scales so the largest magnitude is `peak`.
void normalize(Signal& s, float peak);
// Short fades at the start (and, unless the sample loops, the end), against clicks.
void fadeEdges(Signal& s, int rate, double seconds, bool end = true);
std::vector<std::int16_t> toPcm16(const Signal& s);

}  // namespace content

/*
 * Synthesizes thirteen instruments sample by sample and packs them as 16-bit XM instruments, and
 * scales the volumes in a finished module by a level for each instrument. A recipe passes a
 * function of time to render, then hands the signal to oneShot, or to looped for sustained tones;
 * both set the tuning through tuneSample. Noise starts from fixed seeds. The order of
 * makeInstruments, the numbers in Ins and the table in mixLevel must agree, since patterns refer
 * to instruments by position only.
 */
#include "tools/content/tune/Instruments.h"

#include "tools/content/tune/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace content {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMiddleC = 261.6255653;

// A signal of `seconds` at `rate` from a function of (time, sample index).
Signal render(int rate, double seconds, const std::function<float(double, int)>& at) {
    Signal s(static_cast<std::size_t>(rate * seconds));
    // The function is called once per sample in rising order. The recipes rely on this, because
    // their phases, filters and noise carry state from one sample to the next.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = at(static_cast<double>(i) / rate, static_cast<int>(i));
    return s;
}

// The fundamental decides the tuning. Drums pass kMiddleC, so only the sample rate is compensated
// and C-4 plays them at recorded speed; pitched sounds pass their real frequency, which C-4 then
// moves to middle C.
xm::Instrument oneShot(const char* name, Signal s, int rate, double fundamental, float peak = 0.95f) {
    normalize(s, peak);
    fadeEdges(s, rate, 0.002);
    xm::Instrument ins;
    ins.name = name;
    xm::Sample sample;
    sample.name = name;
    sample.data = toPcm16(s);
    tuneSample(sample, rate, fundamental);
    ins.samples.push_back(sample);
    return ins;
}

// A sample that loops from `loopStart` to its end, held by a volume envelope
// with a sustain point; key-off runs the rest of the envelope.
xm::Instrument looped(const char* name, Signal s, int rate, double fundamental, std::size_t loopStart,
                      std::vector<xm::EnvelopePoint> envelope, int sustain) {
    normalize(s, 0.95f);
    fadeEdges(s, rate, 0.002, false);
    // An empty signal gives just the name and tuning. The prepared data is put in afterwards so
    // that it does not pass through the edge fade in oneShot, which would disturb the end of the
    // loop.
    xm::Instrument ins = oneShot(name, {}, rate, fundamental);
    xm::Sample& sample = ins.samples.front();
    sample.data = toPcm16(s);
    sample.loop = xm::LoopType::Forward;
    sample.loopStart = static_cast<std::uint32_t>(loopStart);
    // The loop runs to the last sample, so loopStart must lie below the signal's length.
    sample.loopLength = static_cast<std::uint32_t>(s.size() - loopStart);
    ins.volumeEnvelope.points = std::move(envelope);
    // The sustain value is an index into the envelope points, not a time: the bass passes 2 and so
    // holds at {24, 44} until key-off.
    ins.volumeEnvelope.sustainPoint = sustain;
    return ins;
}

// Six square waves at inharmonic ratios: the metal of hats and cymbals.
float metal(double t, double base) {
    static const double ratios[6] = {1.0, 1.4827, 1.8003, 2.5461, 2.6303, 3.8967};
    static const Wavetable square = Wavetable::square(9);
    float sum = 0.0f;
    for (const double r : ratios) sum += square.at(t * base * r);
    return sum / 6.0f;
}

// A falling sine with a burst of filtered noise, driven into soft clipping:
// the kick, and the boom that marks the cuts.
struct Thump {
    int rate;
    // The pitch starts at lowHz + sweepHz and falls towards lowHz. For the kick that is 166 Hz
    // down to 46 Hz, with about 90 Hz reached after one sweepTau of 0.032 s.
    double seconds, lowHz, sweepHz, sweepTau, bodyTau;
    Filter::Mode noiseMode;
    double noiseCutoff, noiseTau;
    // The noise level sets the mix before the distortion; drive is the gain into tanh, so a higher
    // value flattens the peaks more.
    float noiseLevel, drive;
    std::uint64_t seed;
};

Signal thump(const Thump& d) {
    double phase = 0.0;
    Noise noise(d.seed);
    Filter filter(d.noiseMode, d.rate);
    return render(d.rate, d.seconds, [&](double t, int) {
        // Phase, in cycles, is summed from the momentary frequency. Multiplying a falling
        // frequency by t instead would give the wrong pitch during the sweep.
        phase += (d.lowHz + d.sweepHz * std::exp(-t / d.sweepTau)) / d.rate;
        const float body = static_cast<float>(std::sin(kTwoPi * phase)) * decay(t, d.bodyTau);
        const float hit = filter.process(noise.next(), d.noiseCutoff, 0.75) * decay(t, d.noiseTau) * d.noiseLevel;
        return std::tanh(d.drive * (body + hit));
    });
}

// The rate is given twice, once for the synthesis and once for the tuning; if the two differ, the
// drum plays at the wrong speed.
xm::Instrument kick() {
    return oneShot(
        "kick", thump({44100, 0.45, 46.0, 120.0, 0.032, 0.17, Filter::Mode::high, 3000.0, 0.0025, 0.5f, 1.8f, 0x4B1C}),
        44100, kMiddleC);
}

xm::Instrument snare() {
    const int rate = 44100;
    double phase = 0.0;
    Noise noise(0x5A4E);
    Filter hp(Filter::Mode::high, rate), lp(Filter::Mode::low, rate);
    Signal s = render(rate, 0.32, [&](double t, int) {
        // The tone drops from about 250 Hz to 185 Hz with a time constant of 12 ms.
        phase += 185.0 * (1.0 + 0.35 * std::exp(-t / 0.012)) / rate;
        const float tone = static_cast<float>(std::sin(kTwoPi * phase)) * decay(t, 0.055) * 0.6f;
        // The high-pass and low-pass in series leave a band of noise from about 1400 to 9000 Hz.
        const float hiss = lp.process(hp.process(noise.next(), 1400.0, 0.7), 9000.0, 0.7) * decay(t, 0.1);
        return std::tanh(1.3f * (tone + hiss));
    });
    return oneShot("snare", s, rate, kMiddleC);
}

xm::Instrument clap() {
    const int rate = 44100;
    Noise noise(0xC1A9);
    Filter bp(Filter::Mode::band, rate);
    Signal s = render(rate, 0.35, [&](double t, int) {
        float env = 0.0f;
        // Three short bursts at 0, 11 and 23 ms are followed by a longer tail from 30 ms. Taking
        // the maximum rather than the sum keeps overlapping bursts from adding up.
        for (const double start : {0.0, 0.011, 0.023}) {
            if (t >= start) env = std::max(env, decay(t - start, 0.004));
        }
        if (t >= 0.03) env = std::max(env, 0.7f * decay(t - 0.03, 0.085));
        return bp.process(noise.next(), 1150.0, 1.4) * env;
    });
    return oneShot("clap", s, rate, kMiddleC);
}

xm::Instrument hat(const char* name, double tau, double seconds, std::uint64_t seed) {
    const int rate = 44100;
    Noise noise(seed);
    Filter hp(Filter::Mode::high, rate), hp2(Filter::Mode::high, rate);
    Signal s = render(rate, seconds, [&](double t, int) {
        const float mix = 0.55f * metal(t, 420.0) + 0.45f * noise.next();
        // Two high-pass filters in series cut the low end more steeply than one. Each needs its
        // own state, hence two objects.
        return hp2.process(hp.process(mix, 7000.0, 0.8), 6500.0, 0.6) * decay(t, tau);
    });
    return oneShot(name, s, rate, kMiddleC);
}

xm::Instrument crash() {
    const int rate = 32000;
    Noise noise(0xC4A5);
    Filter hp(Filter::Mode::high, rate), lp(Filter::Mode::low, rate);
    Signal s = render(rate, 2.2, [&](double t, int) {
        const float mix = 0.4f * metal(t, 560.0) + 0.6f * noise.next();
        // A quick part with a time constant of 0.03 s makes the strike, and a slow one of 0.75 s
        // the ring.
        const float env = 0.35f * decay(t, 0.03) + 0.65f * decay(t, 0.75);
        return lp.process(hp.process(mix, 3800.0, 0.7), 11000.0, 0.7) * env;
    });
    return oneShot("crash", s, rate, kMiddleC, 0.8f);
}

xm::Instrument bass() {
    // A 400-sample period (55.125 Hz at 22050 Hz), so the settled tone loops cleanly.
    const int rate = 22050, period = 400;
    const double f = static_cast<double>(rate) / period;
    const Wavetable saw = Wavetable::saw(harmonicsBelow(f, 5000.0));
    const Wavetable sine = Wavetable::sine();
    Filter lp(Filter::Mode::low, rate);
    // Subtracting this remainder brings the filter sweep down to exactly 420 Hz at 0.3 s, where
    // std::max holds it. The loop starts at 8000 samples, about 0.36 s, so the filter no longer
    // moves inside it.
    const double settle = std::exp(-0.3 / 0.07);
    // Twenty periods come before the loop and four are in it. Both must stay whole multiples of
    // the period, or the loop would click.
    const int loopStart = period * 20, length = loopStart + period * 4;
    Signal s = render(rate, static_cast<double>(length) / rate, [&](double t, int i) {
        // Taking the phase from the sample index makes every period identical, with no rounding
        // drift from t.
        const double phase = static_cast<double>(i % period) / period;
        const float raw = 0.65f * saw.at(phase) + 0.45f * sine.at(phase);
        const double cutoff = 420.0 + 2400.0 * std::max(0.0, std::exp(-t / 0.07) - settle);
        return lp.process(raw, cutoff, 1.2);
    });
    return looped("bass", s, rate, f, static_cast<std::size_t>(loopStart), {{0, 64}, {6, 52}, {24, 44}, {30, 0}}, 2);
}

xm::Instrument pad() {
    // Five saws a few cents apart, each a whole number of cycles in the
    // two-second loop, so the loop joins without a seam.
    const int rate = 44100;
    const double freqs[5] = {130.0, 130.5, 129.5, 131.0, 129.0};
    // The harmonic count comes from the highest of the five pitches, so it also suits the lower
    // ones.
    const Wavetable saw = Wavetable::saw(harmonicsBelow(131.0, 6000.0));
    Filter lp(Filter::Mode::low, rate), lp2(Filter::Mode::low, rate);
    const int loopStart = rate / 2, length = loopStart + 2 * rate;
    Signal s = render(rate, static_cast<double>(length) / rate, [&](double t, int) {
        float sum = 0.0f;
        for (int k = 0; k < 5; ++k) sum += saw.at(t * freqs[k] + 0.21 * k);
        // At 1.5 Hz the shimmer makes three whole cycles in the two-second loop; another rate must
        // also fit a whole number.
        const float shimmer = 1.0f + 0.06f * static_cast<float>(std::sin(kTwoPi * 1.5 * t));
        // Gently saturated: the rare peaks where the five line up are
        // rounded off, so the pad is fuller at the same peak level.
        return std::tanh(0.5f * lp2.process(lp.process(sum * shimmer, 1900.0, 0.7), 2600.0, 0.6));
    });
    return looped("pad", s, rate, 130.0, static_cast<std::size_t>(loopStart), {{0, 0}, {14, 64}, {50, 0}}, 1);
}

xm::Instrument pluck() {
    const int rate = 44100;
    const double f = kMiddleC * 2.0;
    const Wavetable saw = Wavetable::saw(harmonicsBelow(f, 12000.0));
    const Wavetable square = Wavetable::square(harmonicsBelow(f, 12000.0));
    Filter lp(Filter::Mode::low, rate);
    Signal s = render(rate, 0.6, [&](double t, int) {
        // The square runs 0.15% sharp, about 0.8 Hz at this pitch, which gives a slow beat against
        // the saw.
        const float raw = 0.5f * saw.at(t * f) + 0.4f * square.at(t * f * 1.0015);
        // The filter closes from 5900 Hz towards 700 Hz while the level decays, so the tone
        // darkens as it fades. The short attack ramp softens the start.
        return lp.process(raw, 700.0 + 5200.0 * std::exp(-t / 0.045), 1.1) * decay(t, 0.14) * attackRamp(t, 0.002);
    });
    return oneShot("pluck", s, rate, f);
}

xm::Instrument lead() {
    // 441 and 443 Hz: whole cycles in the one-second loop.
    const int rate = 44100;
    const Wavetable saw = Wavetable::saw(harmonicsBelow(443.0, 9000.0));
    const Wavetable square = Wavetable::square(harmonicsBelow(443.0, 9000.0));
    Filter lp(Filter::Mode::low, rate);
    const int loopStart = rate / 10, length = loopStart + rate;
    Signal s = render(rate, static_cast<double>(length) / rate, [&](double t, int) {
        const float raw =
            0.45f * saw.at(t * 441.0) + 0.35f * saw.at(t * 443.0 + 0.3) + 0.2f * square.at(t * 441.0 + 0.6);
        // Driven: the beat of the two saws no longer sets the peak, so the
        // lead is denser at the same peak level.
        return std::tanh(2.0f * lp.process(raw, 2600.0, 0.9));
    });
    xm::Instrument ins =
        looped("lead", s, rate, 441.0, static_cast<std::size_t>(loopStart), {{0, 0}, {1, 64}, {8, 50}, {22, 0}}, 2);
    // This vibrato belongs to the instrument and is applied by the player, so the looped sample
    // itself stays periodic.
    ins.vibratoType = 0;
    ins.vibratoSweep = 80;
    ins.vibratoDepth = 3;
    ins.vibratoRate = 14;
    return ins;
}

xm::Instrument bell() {
    // A celesta-like tone: partials of a struck bar, the upper ones dying first.
    const int rate = 44100;
    const double f = kMiddleC * 2.0;
    // Each row holds a frequency ratio, an amplitude and a decay time in seconds.
    const double partials[4][3] = {{1.0, 1.0, 0.8}, {2.0, 0.28, 0.35}, {2.76, 0.22, 0.2}, {5.4, 0.1, 0.06}};
    Signal s = render(rate, 1.8, [&](double t, int) {
        double sum = 0.0;
        for (const auto& p : partials) sum += p[1] * std::sin(kTwoPi * f * p[0] * t) * std::exp(-t / p[2]);
        return static_cast<float>(sum) * attackRamp(t, 0.0015);
    });
    return oneShot("bell", s, rate, f);
}

xm::Instrument riser() {
    const int rate = 22050;
    const double seconds = 4.0;
    Noise noise(0x415E);
    Filter bp(Filter::Mode::band, rate);
    const Wavetable saw = Wavetable::saw(20);
    double phase = 0.0;
    Signal s = render(rate, seconds, [&](double t, int) {
        const double x = t / seconds;
        // The pitch climbs three octaves, from 110 to 880 Hz, at an even musical pace: halfway
        // through it is at about 311 Hz.
        phase += (110.0 * std::pow(8.0, x)) / rate;
        // The noise band rises with the square of the time, from 250 to 7750 Hz, so most of the
        // sweep falls in the second half.
        const float swept = bp.process(noise.next(), 250.0 * (1.0 + 30.0 * x * x), 2.0);
        return static_cast<float>(x * x) * (swept + 0.12f * saw.at(phase));
    });
    return oneShot("riser", s, rate, kMiddleC, 0.8f);
}

xm::Instrument boom() {
    return oneShot("boom",
                   thump({22050, 2.2, 34.0, 40.0, 0.15, 0.6, Filter::Mode::low, 380.0, 0.35, 0.8f, 1.4f, 0xB00E}),
                   22050, kMiddleC);
}

}  // namespace

void tuneSample(xm::Sample& sample, int rate, double fundamental) {
    // An XM sample without relative note or finetune plays C-4 at 8363 Hz. For a drum at 44100 Hz
    // this gives about 28.78 semitones, stored as relative note 29 and finetune -28.
    const double semitones = 12.0 * std::log2(static_cast<double>(rate) / 8363.0 * kMiddleC / fundamental);
    // Rounding to the nearest semitone leaves at most half a semitone, so finetune stays within
    // -64 to 64.
    const double whole = std::floor(semitones + 0.5);
    sample.relativeNote = static_cast<std::int8_t>(whole);
    sample.finetune = static_cast<std::int8_t>(std::lround((semitones - whole) * 128.0));
}

double mixLevel(std::uint8_t instrument) {
    // By instrument number: kick, snare, clap, closed and open hats, crash,
    // bass, pad, pluck, lead, bell, riser, boom.
    static const double levels[] = {0.85, 1.3, 1.1, 1.6, 1.3, 1.3, 1.14, 1.4, 1.6, 1.07, 1.6, 1.2, 1.2};
    // Instrument numbers start at 1; zero and numbers past the table get a neutral factor.
    return instrument >= 1 && instrument <= std::size(levels) ? levels[instrument - 1] : 1.0;
}

// Changes the module in place, so it must run once, after the score is written; a second run would
// scale the volumes again.
void applyMixLevels(xm::Module& module) {
    for (xm::Pattern& pattern : module.patterns) {
        for (xm::Cell& cell : pattern.cells) {
            // Only 0x10 to 0x50 in the volume column set a volume. Other values are empty or
            // effects and must not be scaled.
            if (cell.instrument == 0 || cell.volume < 0x10 || cell.volume > 0x50) continue;
            // A snare at volume 40 becomes 52, stored as 0x44; at 60 it would become 78 and is
            // held at 64.
            const long volume = std::lround((cell.volume - 0x10) * mixLevel(cell.instrument));
            cell.volume = static_cast<std::uint8_t>(0x10 + std::min(volume, 64L));
        }
    }
}

// Positions here are the instrument numbers, so a new instrument goes at the end, with an entry in
// Ins and in the mix table.
std::vector<xm::Instrument> makeInstruments() {
    return {kick(),
            snare(),
            clap(),
            hat("hat closed", 0.035, 0.12, 0x4A7C),
            hat("hat open", 0.26, 0.6, 0x4A70),
            crash(),
            bass(),
            pad(),
            pluck(),
            lead(),
            bell(),
            riser(),
            boom()};
}

}  // namespace content

/*
 * Keeps the played song close to its nominal timing, although ticks are cut to whole samples.
 * balanceTempo walks the order list with one clock holding both times, and ends a lagging pattern
 * with a few rows at a slightly slower tempo. What rounding leaves over is carried into the next
 * pattern.
 */
#include "tools/content/tune/Timing.h"

#include <cmath>

namespace content {

// The division drops the fraction of each tick: at 44100 Hz and 120 BPM, 918.75 becomes 918, so a
// row at speed 6 lasts 5508 samples, not 5512.5.
long playedRowSamples(int speed, int bpm, int rate) {
    return static_cast<long>(speed) * static_cast<long>(rate * 5L / (bpm * 2L));
}

double nominalRowSamples(int speed, int bpm, int rate) { return speed * rate * 2.5 / bpm; }

namespace {

constexpr int kTempo = 120, kSlower = 119;

struct Clock {
    int speed, bpm;
    double played = 0.0, nominal = 0.0;
};

// Reads the speed and tempo effects of one row into the clock.
void applyRow(Clock& clock, const xm::Module& m, const xm::Pattern& p, int row) {
    for (int ch = 0; ch < m.channels; ++ch) {
        const xm::Cell& c = p.cells[static_cast<std::size_t>(row * m.channels + ch)];
        if (c.effect != 0x0F || c.param == 0) continue;
        if (c.param < 0x20)
            clock.speed = c.param;
        else
            clock.bpm = c.param;
    }
}

}  // namespace

void balanceTempo(xm::Module& module, int channel) {
    Clock clock{module.speed, module.bpm};
    for (std::size_t k = 0; k < module.order.size(); ++k) {
        xm::Pattern& p = module.patterns[module.order[k]];
        applyRow(clock, module, p, 0);
        const bool balance = clock.bpm == kTempo;
        // Slower rows at the end: as many as bring the pattern's end nearest its nominal time.
        int slow = 0;
        if (balance) {
            const double fast = playedRowSamples(clock.speed, kTempo, kPlaybackRate);
            const double late = playedRowSamples(clock.speed, kSlower, kPlaybackRate);
            const double want = nominalRowSamples(clock.speed, kTempo, kPlaybackRate);
            const double behind = clock.nominal + p.rows * want - (clock.played + p.rows * fast);
            // With the figures above, a 119 BPM row lasts 5556 samples and gains 48; 64 rows fall
            // 288 behind, so six slow rows make it up.
            slow = static_cast<int>(std::lround(behind / (late - fast)));
            slow = slow < 0 ? 0 : (slow > p.rows ? p.rows : slow);
            if (slow > 0) {
                xm::Cell& c = p.at(p.rows - slow, channel, module.channels);
                c.effect = 0x0F, c.param = kSlower;
                if (k + 1 < module.order.size()) {
                    xm::Cell& next = module.patterns[module.order[k + 1]].at(0, channel, module.channels);
                    // A tempo already set here, such as the greetings' 150, must win.
                    if (next.effect == 0) next.effect = 0x0F, next.param = kTempo;
                }
            }
        }
        for (int row = 0; row < p.rows; ++row) {
            if (row > 0) applyRow(clock, module, p, row);
            clock.played += static_cast<double>(playedRowSamples(clock.speed, clock.bpm, kPlaybackRate));
            // Slowed rows still count at 120 BPM, otherwise the correction would cancel itself
            // out.
            clock.nominal += nominalRowSamples(clock.speed, balance ? kTempo : clock.bpm, kPlaybackRate);
        }
    }
}

}  // namespace content

// The music clock of the Windows build against the wall clock while the
// show plays: its window (640x480, windowed, no dialog), its start-up, then
// its main loop's passes with the tune playing through the system's audio
// output. Each pass reads musicTime as the loop does, between two readings
// of the wall clock; the lag of a reading is the wall time since the tune
// started less the music time.
//
// The first two seconds after the start let the output settle (a sound
// server fills its buffer first). Then the stretch: SECONDS more, in which
// the median lag over the first second is the reference and every lag is
// compared with it. Prints "stretch" when the stretch begins (flushed, so
// that a log written beside stdout shows what happened during it), then
// one line of figures in ms:
//   passes N music M wall W lag-least A lag-most B
// M and W: music and wall time over the stretch; A and B: the least and the
// most that a lag in it differs from the reference (music ahead: negative).
// Exit 1 with the reason on stderr when the show or the tune does not start,
// or the clock goes back.
// Usage: vrok-pace-probe [SECONDS]   (3 to 60, default 10; in the show's folder)
#include "app/Demo.h"
#include "app/MusicPlayer.h"
#include "app/Schedule.h"
#include "display/DemoWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSettleMs = 2000;
constexpr double kReferenceMs = 1000;

int fail(const char* what) {
    std::fprintf(stderr, "vrok-pace-probe: %s\n", what);
    return 1;
}

struct Reading {
    double wallMs;  // since the tune started, midway between the two wall readings
    std::uint32_t musicMs;
    double lag() const { return wallMs - musicMs; }
};

}  // namespace

int main(int argc, char** argv) {
    long seconds = 10;
    if (argc > 2) return fail("usage: vrok-pace-probe [SECONDS]");
    if (argc == 2) {
        char* end = nullptr;
        seconds = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || seconds < 3 || seconds > 60)
            return fail("SECONDS is a whole number from 3 to 60");
    }

    Demo demo(new DemoWindow("Vrok Demosystem", false, 0));
    if (demo.window->quit != 0) return fail("no window");
    if (!demo.start()) return fail("the show did not start");
    // start() ends by starting the tune. One that did not start leaves the
    // show on the wall clock, which would prove nothing here.
    if (!demo.music->ok) return fail("the tune did not start");
    const Clock::time_point played = Clock::now();
    const auto since = [&](Clock::time_point at) {
        return std::chrono::duration<double, std::milli>(at - played).count();
    };

    std::vector<Reading> readings;
    readings.reserve(1 << 16);
    bool announced = false;
    std::uint32_t last = 0;
    while (demo.window->quit == 0 && readings.size() < readings.capacity()) {
        const Clock::time_point before = Clock::now();
        const std::uint32_t t = musicTime();
        const Clock::time_point after = Clock::now();
        if (t < last) return fail("musicTime went back");
        last = t;
        const Reading reading{(since(before) + since(after)) / 2, t};
        if (reading.wallMs > kSettleMs + seconds * 1000.0 || t >= kShowEnd) break;
        if (reading.wallMs >= kSettleMs) {
            if (!announced) {
                std::printf("stretch\n");
                std::fflush(stdout);
                announced = true;
            }
            readings.push_back(reading);
        }
        demo.pass(t);
    }

    std::vector<double> early;
    for (const Reading& r : readings)
        if (r.wallMs < kSettleMs + kReferenceMs) early.push_back(r.lag());
    if (early.empty() || readings.size() < 2) return fail("too few passes to compare");
    std::nth_element(early.begin(), early.begin() + early.size() / 2, early.end());
    const double reference = early[early.size() / 2];
    double least = 0, most = 0;
    for (const Reading& r : readings) {
        least = std::min(least, r.lag() - reference);
        most = std::max(most, r.lag() - reference);
    }
    std::printf("passes %zu music %u wall %.1f lag-least %.1f lag-most %.1f\n", readings.size(),
                readings.back().musicMs - readings.front().musicMs, readings.back().wallMs - readings.front().wallMs,
                least, most);
    return 0;
}

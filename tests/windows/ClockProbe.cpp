// The music clock of the Windows build through the system's audio output:
// plays the tune for a few seconds of wall time, reading musicTime as the
// show does, and checks that it starts and never goes back. Prints one line
// of figures; exit 1 with the reason on stderr when a check fails.
// Usage: vrok-clock-probe [SECONDS]   (in a folder holding zavora.xm)
#include "app/MusicPlayer.h"
#include "platform/Win32.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 3;
    MusicPlayer music("zavora.xm", 1);
    if (!music.ok || !music.play()) {
        std::fprintf(stderr, "vrok-clock-probe: the tune did not start\n");
        return 1;
    }
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    std::uint32_t last = 0;
    std::uint32_t largestStep = 0;
    long readings = 0;
    while (GetTickCount64() < end) {
        const std::uint32_t now = musicTime();
        ++readings;
        if (now < last) {
            std::fprintf(stderr, "vrok-clock-probe: musicTime went back from %u to %u ms\n", last, now);
            return 1;
        }
        if (now - last > largestStep) largestStep = now - last;
        last = now;
        Sleep(1);
    }
    std::printf("readings %ld, last %u ms, largest step %u ms\n", readings, last, largestStep);
    if (last == 0) {
        std::fprintf(stderr, "vrok-clock-probe: musicTime stayed at 0\n");
        return 1;
    }
    return 0;
}

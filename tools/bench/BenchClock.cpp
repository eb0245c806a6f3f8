// vrok-bench-clock: how far the show's clock is from what is really played.
// The tune plays through the real sound back end into SDL's disk audio
// driver, which writes each block to a file as a sound card would start
// playing it, then waits for it to be played out. While it plays, this
// program reads `musicTime` as the show does and compares it with the
// sample being played at that moment: the file's length before the last
// block, plus the time since that block was written. The device plays
// silence from the moment it opens; the song's samples are those written
// after it started. Prints two rows of `make bench`: the largest and the
// mean difference over the run.
#include "app/MusicPlayer.h"
#include "platform/Allocator.h"
#include "platform/sound/AudioOut.h"
#include "tools/bench/BenchTable.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Numbers.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const cli::Program kProgram = {
    "vrok-bench-clock",
    "usage: vrok-bench-clock [SECONDS]\n"
    "       vrok-bench-clock --help | --version\n"
    "Plays the tune for SECONDS (1 to 3600, default 20) through SDL's disk audio\n"
    "driver and prints the largest and the mean difference between the music\n"
    "clock and the sample being played, as rows of `make bench`. Reads zavora.xm\n"
    "from the working directory.\n"};

constexpr double kRate = 44100.0;
constexpr int kBytesPerFrame = 4;  // 16-bit stereo

long long fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    holdFreedMemory();
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    if (answered >= 0) return answered;
    std::vector<std::string> words;
    std::string usage;
    if (!cli::readOperands(argc, argv, words, usage)) return cli::usageError(kProgram, usage);
    if (words.size() > 1) return cli::usageError(kProgram, cli::unexpectedWord(words[1], true));
    int seconds = 20;
    if (!words.empty() && !cli::parseNumber(words[0], 1, 3600, seconds))
        return cli::usageError(kProgram, "bad SECONDS (1 to 3600): " + words[0]);
    const std::string path = "/tmp/vrok-bench-clock-" + std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);

    MusicPlayer music("zavora.xm", 1);
    // Silence written before the song: the file's length at its start, taken
    // again should a block land while the song is being started.
    long long silence = -1;
    for (int attempt = 0; attempt < 10 && silence < 0; ++attempt) {
        const long long before = fileSize(path);
        if (!music.ok || !music.play()) {
            return cli::fail(kProgram, "the tune does not play through SDL's disk driver");
        }
        if (fileSize(path) == before) silence = before;
    }
    // Bytes of one block the device takes at a time.
    const long long block = static_cast<long long>(sound::deviceBlockFrames()) * kBytesPerFrame;
    long long lastSize = -1;
    Clock::time_point lastWrite{};
    double worst = 0, sum = 0;
    long samples = 0;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        const Clock::time_point now = Clock::now();
        const long long size = fileSize(path);
        // The driver writes a block at a time, but the file may be seen
        // half-way through a write: a length between blocks is passed over
        // until the write is complete.
        if (size > lastSize) {
            if ((size - silence) % block == 0) lastWrite = now;
            lastSize = size;
        }
        const std::uint32_t t = musicTime();
        if (t > 0 && lastSize > silence && (lastSize - silence) % block == 0) {
            const double written = static_cast<double>(lastSize - silence) / kBytesPerFrame;
            const double since = std::chrono::duration<double>(now - lastWrite).count() * kRate;
            const double playing =
                std::max(0.0, std::min(written, written - static_cast<double>(block) / kBytesPerFrame + since));
            const double error = std::abs(static_cast<double>(t) - playing * 1000.0 / kRate);
            worst = std::max(worst, error);
            sum += error;
            ++samples;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    unlink(path.c_str());
    if (samples == 0) {
        return cli::fail(kProgram, "nothing was played");
    }
    printBenchRow("music clock error, largest", worst, 0, "ms", "<= 5 ms");
    printBenchRow("music clock error, mean", sum / static_cast<double>(samples), 0, "ms", "<= 5 ms");
    return 0;
}

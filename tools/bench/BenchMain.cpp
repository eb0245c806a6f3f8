// vrok-bench: the figures of `make bench`, each beside its floor measured in
// the same run. Commands (each prints its rows of the table):
//   header          the table's header
//   scenes WxH      per scene, the median frame time of the show and of its
//                   floor (SceneFloors.h), frames spread over its window
//   startup         process start to the first show frame, beside the same
//                   from a process that makes only a bare context, the 49
//                   archive extractions through libunarr alone and the 35
//                   texture uploads (StartupFloor.h)
//   memory          peak resident memory of a whole headless show, beside a
//                   process with a bare context and the show's textures
//                   (MemoryFloor.h)
//   soak N          the whole show N times over in one process, 30 frames a
//                   second, with the resident memory after each time
//   scene-cpu WxH   per scene, the processor time of a frame (every thread of
//                   this process, the software GL's too), as JSON: a figure a
//                   busy machine changes far less than the frame time
//   measure -- COMMAND...  runs COMMAND and prints its wall time, the
//                   processor time and the peak memory of all its processes
//                   together (TreeMemory.h), and its own process's processor
//                   time: what scripts/bench-jobs.sh reads
// Everything runs on the headless back end, in the working directory that
// holds the show's files.
#include "platform/Allocator.h"
#include "tools/bench/BenchTable.h"
#include "tools/bench/MemoryFloor.h"
#include "tools/bench/SceneFloors.h"
#include "tools/bench/StartupFloor.h"
#include "tools/bench/TreeMemory.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Numbers.h"
#include "tools/render/ShowRenderer.h"

#include "platform/GL.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramesPerScene = 40;
constexpr int kRounds = 3;         // each frame is timed this often; the fastest counts
constexpr int kShowFrames = 3660;  // the whole show at 30 frames a second

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// clang-format off
const cli::Program kProgram = {
    "vrok-bench",
    "usage: vrok-bench header | scenes WxH | startup | memory | soak N | frame-times\n"
    "                  | scene-cpu WxH | measure -- COMMAND...\n"
    "       vrok-bench --help | --version\n"
    "The rows of `make bench`, each beside its floor, in the working directory\n"
    "that holds the show's files:\n"
    "  header       the table's header\n"
    "  scenes WxH   each scene's median frame time and its floor, 16x16 to 8192x8192\n"
    "  startup      process start to the first frame, beside its floor\n"
    "  memory       peak resident memory of a whole headless show, beside its floor\n"
    "  soak N       the whole show N times over (1 to 1000), the memory after each\n"
    "  frame-times  the music times `scenes` draws, per scene, as JSON (the\n"
    "               browser benchmark draws the same)\n"
    "  scene-cpu WxH  each scene's processor time a frame, every thread, as JSON\n"
    "  measure -- COMMAND...  runs COMMAND; prints its wall seconds, the processor\n"
    "               seconds of all its processes, their peak memory together (every\n"
    "               page once; and the sum of their resident sets), MiB, its exit\n"
    "               status, and the processor seconds of its own process alone\n"};
// clang-format on

int fail(const std::string& reason) { return cli::fail(kProgram, reason); }

int printFrameTimes() {
    std::printf("[");
    for (const SceneSpan& span : kSceneSpans) {
        std::uint32_t times[kFramesPerScene];
        frameTimes(span, kFramesPerScene, times);
        std::printf("%s\n  {\"name\": \"%s\", \"times\": [", &span == kSceneSpans ? "" : ",", span.name);
        for (int i = 0; i < kFramesPerScene; ++i)
            std::printf("%s%lu", i == 0 ? "" : ", ", static_cast<unsigned long>(times[i]));
        std::printf("]}");
    }
    std::printf("\n]\n");
    return 0;
}

int benchScenes(const std::string& size, int width, int height) {
    ShowRenderer show;
    std::string error;
    if (!show.start(width, height, error)) return error.empty() ? 1 : fail(error);
    for (const SceneSpan& span : kSceneSpans) {
        std::uint32_t times[kFramesPerScene];
        frameTimes(span, kFramesPerScene, times);
        // Once untimed: the software GL compiles its shaders on first use.
        for (const std::uint32_t t : times) {
            show.pass(t);
            drawFloor(span.id, t);
        }
        glFinish();
        std::vector<double> showMs(kFramesPerScene, 1e9), floorMs(kFramesPerScene, 1e9);
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kFramesPerScene; ++i) {
                Clock::time_point start = Clock::now();
                show.pass(times[i]);
                glFinish();
                showMs[static_cast<std::size_t>(i)] =
                    std::min(showMs[static_cast<std::size_t>(i)], millisecondsSince(start));
                start = Clock::now();
                drawFloor(span.id, times[i]);
                glFinish();
                floorMs[static_cast<std::size_t>(i)] =
                    std::min(floorMs[static_cast<std::size_t>(i)], millisecondsSince(start));
            }
        }
        printBenchRow(std::string(span.name) + " frame, " + size, median(showMs), median(floorMs), "ms",
                      "<= 1.2x floor");
    }
    return 0;
}

double processorMs() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int benchSceneProcessor(int width, int height) {
    ShowRenderer show;
    std::string error;
    if (!show.start(width, height, error)) return error.empty() ? 1 : fail(error);
    std::printf("{");
    for (const SceneSpan& span : kSceneSpans) {
        std::uint32_t times[kFramesPerScene];
        frameTimes(span, kFramesPerScene, times);
        for (const std::uint32_t t : times) show.pass(t);  // shaders compile on first use
        glFinish();
        const double start = processorMs();
        for (int round = 0; round < kRounds; ++round) {
            for (const std::uint32_t t : times) {
                show.pass(t);
                glFinish();
            }
        }
        std::printf("%s\n  \"%s\": %.3f", &span == kSceneSpans ? "" : ",", span.name,
                    (processorMs() - start) / (kRounds * kFramesPerScene));
    }
    std::printf("\n}\n");
    return 0;
}

// Runs this program with `arguments`; false when it does not start.
bool runSelf(const std::vector<std::string>& arguments, pid_t& pid) {
    std::vector<std::string> words = {"/proc/self/exe"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) == 0;
}

// Milliseconds from starting this program as `child FD` to the byte it
// writes to FD when its first frame (or its floor's work) is done; -1 when
// it does not start or writes nothing.
double timeToFirstByte(const char* child) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const bool started = runSelf({child, std::to_string(ends[1])}, pid);
    close(ends[1]);
    char byte = 0;
    const bool done = started && read(ends[0], &byte, 1) == 1;
    const double ms = millisecondsSince(start);
    close(ends[0]);
    int status = 0;
    if (started) waitpid(pid, &status, 0);
    return done ? ms : -1;
}

// The child's part: the show's start-up and its first frame, then one byte.
int startupChild(int fd) {
    ShowRenderer show;
    std::string error;
    if (!show.start(640, 480, error)) return 1;
    show.pass(0);
    glFinish();
    return write(fd, "x", 1) == 1 ? 0 : 1;
}

// The floor's child: the same process start and context, then only the
// archive requests and the uploads (StartupFloor.h), then one byte.
int startupFloorChild(int fd) {
    std::string error;
    if (!runStartupFloor(error)) return fail(error);
    return write(fd, "x", 1) == 1 ? 0 : 1;
}

// Show and floor take turns, so that both meet the machine's other work alike.
int benchStartup() {
    double best = 1e9, floor = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const double show = timeToFirstByte("startup-child");
        if (show < 0) return fail("the show did not start in the child");
        best = std::min(best, show);
        const double bare = timeToFirstByte("startup-floor-child");
        if (bare < 0) return fail("the start-up floor did not finish in its child");
        floor = std::min(floor, bare);
    }
    printBenchRow("start-up to first frame", best, floor, "ms", "<= 1.5x floor");
    return 0;
}

long residentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int soak(int shows) {
    ShowRenderer show;
    std::string error;
    if (!show.start(640, 480, error)) return error.empty() ? 1 : fail(error);
    std::vector<long> after;
    for (int run = 0; run < shows; ++run) {
        for (int n = 0; n < kShowFrames; ++n) {
            show.pass(static_cast<std::uint32_t>(n * 1000 / 30));
            glFinish();
        }
        after.push_back(residentKiB());
        std::printf("show %d: %ld KiB resident\n", run + 1, after.back());
        std::fflush(stdout);
    }
    if (shows > 1) {
        const double perFrame =
            static_cast<double>(after.back() - after.front()) * 1024.0 / ((shows - 1) * kShowFrames);
        std::printf("growth after the first show: %+.1f bytes a frame\n", perFrame);
    }
    return 0;
}

// The whole show, headless, at 30 frames a second: start-up, then one
// main-loop pass and glFinish for each frame.
int memoryChild() {
    ShowRenderer show;
    std::string error;
    if (!show.start(640, 480, error)) return error.empty() ? 1 : fail(error);
    for (int n = 0; n < kShowFrames; ++n) {
        show.pass(static_cast<std::uint32_t>(n * 1000 / 30));
        glFinish();
    }
    return 0;
}

int memoryFloorChild() {
    std::string error;
    return runMemoryFloor(error) ? 0 : fail(error);
}

// The peak resident memory of this program run as `child`, in MiB; -1 when
// it does not start or fails.
double peakMiB(const char* child) {
    pid_t pid = 0;
    if (!runSelf({child}, pid)) return -1;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss / 1024.0;
}

int benchMemory() {
    const double show = peakMiB("memory-child");
    if (show < 0) return fail("the whole show did not run in its child");
    const double floor = peakMiB("memory-floor-child");
    if (floor < 0) return fail("the memory floor did not finish in its child");
    printBenchRow("peak memory, whole show", show, floor, "MiB", "<= 1.25x floor");
    return 0;
}

int measure(const std::vector<std::string>& command) {
    if (command.empty()) return cli::usageError(kProgram, "measure needs a command");
    TreeCost cost;
    if (!measureTree(command, cost)) return fail("cannot run " + command[0]);
    std::printf("%.2f %.2f %.1f %.1f %d %.2f\n", cost.seconds, cost.cpuSeconds, cost.peakMiB, cost.peakRssSumMiB,
                cost.status, cost.ownCpuSeconds);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    holdFreedMemory();
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    if (answered >= 0) return answered;
    std::vector<std::string> words;
    std::string error;
    if (!cli::readOperands(argc, argv, words, error)) return cli::usageError(kProgram, error);
    if (words.empty()) return cli::usageError(kProgram, "no command");
    const std::string& command = words[0];
    if (command == "measure") return measure({words.begin() + 1, words.end()});
    // Each command with the number of words it takes after it; the children
    // are the processes that benchStartup and benchMemory start.
    const bool takesOne =
        command == "scenes" || command == "scene-cpu" || command == "soak" || command == "startup-child" || command == "startup-floor-child";
    const bool takesNone = command == "header" || command == "startup" || command == "memory" ||
                           command == "memory-child" || command == "memory-floor-child" || command == "frame-times";
    if (!takesOne && !takesNone) return cli::usageError(kProgram, "unknown command " + command);
    if (words.size() != (takesOne ? 2u : 1u))
        return cli::usageError(kProgram, words.size() > 2 || takesNone ? cli::unexpectedWord(words.back(), true)
                                                                       : command + " needs a value");
    if (command == "header") {
        printBenchHeader();
        return 0;
    }
    if (command == "startup") return benchStartup();
    if (command == "frame-times") return printFrameTimes();
    if (command == "memory") return benchMemory();
    if (command == "memory-child") return memoryChild();
    if (command == "memory-floor-child") return memoryFloorChild();
    if (command == "scenes" || command == "scene-cpu") {
        cli::Size size;
        if (!cli::parseSize(words[1], {16, 16}, {8192, 8192}, size))
            return cli::usageError(kProgram, "bad size (WxH, 16x16 to 8192x8192): " + words[1]);
        return command == "scenes" ? benchScenes(words[1], size.width, size.height)
                                   : benchSceneProcessor(size.width, size.height);
    }
    if (command == "soak") {
        int shows = 0;
        if (!cli::parseNumber(words[1], 1, 1000, shows))
            return cli::usageError(kProgram, "bad number of shows (1 to 1000): " + words[1]);
        return soak(shows);
    }
    // The children that benchStartup starts, given the pipe to write to.
    int fd = 0;
    if (!cli::parseNumber(words[1], 0, std::numeric_limits<int>::max(), fd))
        return cli::usageError(kProgram, "bad descriptor: " + words[1]);
    return command == "startup-child" ? startupChild(fd) : startupFloorChild(fd);
}

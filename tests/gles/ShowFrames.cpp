// Frames and frame times of the show on one GL of the headless back end,
// built twice: vrok-render-es draws through the fixed-function layer over
// OpenGL ES 2.0 (the browser's GL, natively), vrok-render-gl through the
// system's desktop OpenGL. Each run is one start of the show in its own
// process, with one main-loop pass per frame, as vrok-render does.
//
//   NAME --dir D --size WxH --out O [--edge-clamp] --time MS...
//       writes O/<MS, 6 digits>.png for each time and O/renderer.txt;
//       --edge-clamp (ES only) maps GL_CLAMP to plain edge clamping
//   NAME --dir D --bench WxH
//       prints, per scene, "<name> <wall ms> <CPU ms>": medians over 40
//       frames of its window outside the flashes, each timed thrice, the
//       fastest counting. CPU time is the whole process's, the software
//       renderer's threads included: the work of a frame, whatever else
//       the machine runs. The ES one adds the layer's ES work per frame:
//       draws, program switches, uniform uploads and vertex uploads
#include "app/Flash.h"
#include "platform/GL.h"
#include "tools/bench/SceneFloors.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Numbers.h"
#include "tools/render/Png.h"
#include "tools/render/ShowRenderer.h"
#if defined(VROK_FRAMES_ES)
#include "platform/gles/FixedFunctionGL.h"
#include "platform/headless/HeadlessEs.h"
#endif

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

#if defined(VROK_FRAMES_ES)
#define VROK_FRAMES_NAME "vrok-render-es"
#else
#define VROK_FRAMES_NAME "vrok-render-gl"
#endif

constexpr int kFramesPerScene = 40;
constexpr int kRounds = 3;

const cli::Program kProgram = {
    VROK_FRAMES_NAME,
    "usage: " VROK_FRAMES_NAME " --dir D --size WxH --out O [--edge-clamp] --time MS...\n"
    "       " VROK_FRAMES_NAME " --dir D --bench WxH\n"
    "       " VROK_FRAMES_NAME " --help | --version\n"
    "Frames of the show as O/<MS, 6 digits>.png (MS 0 to 121999) and\n"
    "O/renderer.txt, or with --bench per scene the median wall and CPU ms of a\n"
    "frame. WxH from 16x16 to 4096x4096. --edge-clamp (ES only) maps GL_CLAMP\n"
    "to plain edge clamping.\n"};

int fail(const std::string& what, const std::string& why) { return cli::fail(kProgram, what + ": " + why); }

struct Options {
    std::string dir, out;
    int width = 0, height = 0;
    bool bench = false;
    bool edgeClamp = false;
    std::vector<std::uint32_t> times;
};

// False with a usage message when the command line is not usable.
bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool valued = word == "--dir" || word == "--size" || word == "--out" || word == "--time" || word == "--bench";
        if (valued && i + 1 >= argc) {
            error = word + " needs a value";
            return false;
        }
        if (word == "--dir" || word == "--out") {
            const char* value = argv[++i];
            if (!cli::checkFileValue(word, value, error)) return false;
            (word == "--dir" ? o.dir : o.out) = value;
        } else if (word == "--size" || word == "--bench") {
            o.bench = word == "--bench";
            cli::Size size;
            if (!cli::parseSize(argv[++i], {16, 16}, {4096, 4096}, size)) {
                error = "bad " + word + " (WxH, 16 to 4096 each): " + argv[i];
                return false;
            }
            o.width = size.width;
            o.height = size.height;
        } else if (word == "--time") {
            std::uint32_t t = 0;
            if (!cli::parseNumber<std::uint32_t>(argv[++i], 0, kShowEnd - 1, t)) {
                error = std::string("bad --time (0 to 121999 ms): ") + argv[i];
                return false;
            }
            o.times.push_back(t);
        } else if (word == "--edge-clamp") {
#if defined(VROK_FRAMES_ES)
            o.edgeClamp = true;
#else
            error = "--edge-clamp is for the ES layer only";
            return false;
#endif
        } else {
            error = cli::unexpectedWord(word);
            return false;
        }
    }
    if (o.width == 0) error = "--size or --bench is missing";
    if (o.width != 0 && !o.bench && (o.out.empty() || o.times.empty())) error = "--out and --time are needed";
    return error.empty();
}

int renderFrames(ShowRenderer& show, const Options& o) {
    for (const std::uint32_t t : o.times) {
        show.pass(t);
        char name[32];
        std::snprintf(name, sizeof name, "%06u.png", t);
        std::string error;
        if (!picture::writePng((fs::path(o.out) / name).string(), show.readRgb(), &error)) return fail("frame", error);
    }
    std::ofstream renderer(fs::path(o.out) / "renderer.txt");
    renderer << "renderer: " << reinterpret_cast<const char*>(glGetString(GL_RENDERER)) << "\n"
             << "version: " << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << "\n";
    return renderer ? 0 : fail("renderer.txt", "cannot write it");
}

double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int bench(ShowRenderer& show) {
    using Clock = std::chrono::steady_clock;
    for (const SceneSpan& span : kSceneSpans) {
        std::uint32_t times[kFramesPerScene];
        frameTimes(span, kFramesPerScene, times);
        for (const std::uint32_t t : times) show.pass(t);  // once untimed: shaders compile on first use
        glFinish();
        std::vector<double> wall(kFramesPerScene, 1e9), cpu(kFramesPerScene, 1e9);
        for (int round = 0; round < kRounds; ++round)
            for (std::size_t i = 0; i < kFramesPerScene; ++i) {
                const Clock::time_point start = Clock::now();
                const double cpuStart = cpuMs();
                show.pass(times[i]);
                glFinish();
                cpu[i] = std::min(cpu[i], cpuMs() - cpuStart);
                wall[i] = std::min(wall[i], std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        std::printf("%s %.3f %.3f", span.name, median(wall), median(cpu));
#if defined(VROK_FRAMES_ES)
        const fixedgl::Statistics before = fixedgl::statistics();
        for (const std::uint32_t t : times) show.pass(t);
        const fixedgl::Statistics after = fixedgl::statistics();
        const auto perFrame = [](unsigned a, unsigned b) { return static_cast<double>(b - a) / kFramesPerScene; };
        std::printf(" %.1f %.1f %.1f %.2f", perFrame(before.draws, after.draws),
                    perFrame(before.programSwitches, after.programSwitches),
                    perFrame(before.uniformUploads, after.uniformUploads),
                    perFrame(before.bufferUploads, after.bufferUploads));
#endif
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    if (answered >= 0) return answered;
    Options o;
    std::string usage;
    if (!parse(argc, argv, o, usage)) return cli::usageError(kProgram, usage);
    std::error_code code;
    if (!o.out.empty()) {
        o.out = fs::absolute(o.out, code).string();
        fs::create_directories(o.out, code);
        if (!fs::is_directory(o.out)) return fail("output directory " + o.out, "cannot make it");
    }
    if (!o.dir.empty()) {
        fs::current_path(o.dir, code);
        if (code) return fail("directory " + o.dir, code.message());
    }
#if defined(VROK_FRAMES_ES)
    headlesses::useClampToEdgeOnly(o.edgeClamp);
#endif
    ShowRenderer show;
    std::string error;
    if (!show.start(o.width, o.height, error)) return error.empty() ? 1 : fail("start-up", error);
    return o.bench ? bench(show) : renderFrames(show, o);
}

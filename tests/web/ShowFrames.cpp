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
#include "tools/render/Png.h"
#include "tools/render/ShowRenderer.h"
#if defined(VROK_FRAMES_ES)
#include "platform/web/FixedFunctionGL.h"
#include "platform/web/HeadlessEs.h"
#endif

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

#if defined(VROK_FRAMES_ES)
constexpr const char* kName = "vrok-render-es";
#else
constexpr const char* kName = "vrok-render-gl";
#endif

constexpr int kFramesPerScene = 40;
constexpr int kRounds = 3;

int fail(const std::string& what, const std::string& why) {
    std::fprintf(stderr, "%s: %s: %s\n", kName, what.c_str(), why.c_str());
    return 1;
}

bool parseSize(const std::string& text, int& width, int& height) {
    char end = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) == 2 && width >= 16 && height >= 16 &&
           width <= 4096 && height <= 4096;
}

bool parseTime(const std::string& text, std::uint32_t& t) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value >= kShowEnd) return false;
    t = static_cast<std::uint32_t>(value);
    return true;
}

struct Options {
    std::string dir, out;
    int width = 0, height = 0;
    bool bench = false;
    bool edgeClamp = false;
    std::vector<std::uint32_t> times;
};

int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool valued = word == "--dir" || word == "--size" || word == "--out" || word == "--time" || word == "--bench";
        if (valued && i + 1 >= argc) return fail("option " + word, "needs a value");
        if (word == "--dir") {
            o.dir = argv[++i];
        } else if (word == "--out") {
            o.out = argv[++i];
        } else if (word == "--size" || word == "--bench") {
            o.bench = word == "--bench";
            if (!parseSize(argv[++i], o.width, o.height)) return fail("size " + std::string(argv[i]), "not WxH");
        } else if (word == "--time") {
            std::uint32_t t = 0;
            if (!parseTime(argv[++i], t)) return fail("time " + std::string(argv[i]), "not a music time in ms");
            o.times.push_back(t);
        } else if (word == "--edge-clamp") {
#if defined(VROK_FRAMES_ES)
            o.edgeClamp = true;
#else
            return fail("option --edge-clamp", "only the ES layer has it");
#endif
        } else {
            return fail("option " + word, "unknown");
        }
    }
    if (o.width == 0) return fail("command line", "--size or --bench is missing");
    if (!o.bench && (o.out.empty() || o.times.empty())) return fail("command line", "--out and --time are needed");
    return 0;
}

int renderFrames(ShowRenderer& show, const Options& o) {
    for (const std::uint32_t t : o.times) {
        show.pass(t);
        char name[32];
        std::snprintf(name, sizeof name, "%06u.png", t);
        std::string error;
        if (!writePng((fs::path(o.out) / name).string(), show.readRgb(), &error)) return fail("frame", error);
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
    Options o;
    if (parse(argc, argv, o) != 0) return 1;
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

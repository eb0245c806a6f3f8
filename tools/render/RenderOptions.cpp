#include "tools/render/RenderOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kRenderUsage =
    "usage: vrok-render --time MS [--time MS ...] [--out PATH] [--renderer-file F]\n"
    "                   [COMMON]\n"
    "       vrok-render --video OUT.mp4 | --frames DIR [--force] | --null\n"
    "                   [--fps N] [--from MS] [--to MS] [COMMON]\n"
    "COMMON: [--size WxH] [--dir DIR] [--archive FILE]\n"
    "Runs the show's start-up on the headless back end, then one pass of the\n"
    "main loop for each music time, exactly as the show draws it.\n"
    "Stills: each --time gives one PNG of the finished back buffer. Times are\n"
    "rendered in the order given; the colour buffer carries over from one to\n"
    "the next as in the show.\n"
    "  --time MS           music time in milliseconds (repeatable)\n"
    "  --out PATH          one time: the PNG file (default frame.png);\n"
    "                      several: a directory (default .), one file per time\n"
    "                      named after it with six digits, e.g. 012500.png\n"
    "  --renderer-file F   write the GL renderer and version strings to F\n"
    "Export: frame n shows music time FROM + floor(n * 1000 / FPS).\n"
    "  --video OUT.mp4     H.264 and AAC in MP4, with the tune rendered offline\n"
    "  --frames DIR        the same frames as PNG files 000000.png, 000001.png, ...\n"
    "  --force             with --frames: first remove the numbered frames that an\n"
    "                      earlier run left in DIR (without it, such a DIR is refused)\n"
    "  --null              render every frame and keep nothing (for measuring)\n"
    "  --fps N             frames per second, 1 to 240 (default 30)\n"
    "  --from MS --to MS   the stretch of the show, 0 to 122000 (the default)\n"
    "Common:\n"
    "  --size WxH          window size in pixels (default 640x480; even for video)\n"
    "  --dir DIR           working directory holding ridazu.rar and zavora.xm\n"
    "  --archive FILE      asset archive to read instead of ridazu.rar\n";

namespace {

constexpr int kMaxEdge = 8192;

bool parseTime(const char* text, std::uint32_t& t) {
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull) return false;
    t = static_cast<std::uint32_t>(value);
    return true;
}

bool parseFps(const char* text, int& fps) {
    std::uint32_t value = 0;
    if (!parseTime(text, value) || value < 1 || value > static_cast<std::uint32_t>(kMaxFps)) return false;
    fps = static_cast<int>(value);
    return true;
}

bool parseSize(const char* text, int& width, int& height) {
    int w = 0, h = 0, consumed = 0;
    if (std::sscanf(text, "%dx%d%n", &w, &h, &consumed) != 2 || text[consumed] != '\0') return false;
    if (w < 1 || h < 1 || w > kMaxEdge || h > kMaxEdge) return false;
    width = w;
    height = h;
    return true;
}

bool checkModes(const RenderOptions& options, std::string& error) {
    const int exports = !options.video.empty() + !options.frames.empty() + options.null;
    if (options.force && options.frames.empty()) {
        error = "--force is for --frames";
        return false;
    }
    if (exports > 1) {
        error = "choose one of --video, --frames and --null";
        return false;
    }
    if (exports == 0) {
        if (options.times.empty()) error = "no --time, --video, --frames or --null given";
        return error.empty();
    }
    if (!options.times.empty() || !options.out.empty() || !options.rendererFile.empty()) {
        error = "--time, --out and --renderer-file are for stills, not for an export";
        return false;
    }
    if (options.from >= options.to || options.to > kShowEnd) {
        error = "bad range: --from must be below --to, and --to at most 122000";
        return false;
    }
    if (!options.video.empty() && (options.width % 2 != 0 || options.height % 2 != 0)) {
        error = "bad --size for video: width and height must be even";
        return false;
    }
    return true;
}

}  // namespace

bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return true;
        }
        if (flag == "--null") {
            options.null = true;
            continue;
        }
        if (flag == "--force") {
            options.force = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = "unknown option or missing value: " + flag;
            return false;
        }
        const char* value = argv[++i];
        if (flag == "--time") {
            std::uint32_t t = 0;
            if (!parseTime(value, t)) {
                error = std::string("bad --time (milliseconds expected): ") + value;
                return false;
            }
            options.times.push_back(t);
        } else if (flag == "--video") {
            options.video = value;
        } else if (flag == "--frames") {
            options.frames = value;
        } else if (flag == "--fps") {
            if (!parseFps(value, options.fps)) {
                error = std::string("bad --fps (1 to 240): ") + value;
                return false;
            }
        } else if (flag == "--from" || flag == "--to") {
            if (!parseTime(value, flag == "--from" ? options.from : options.to)) {
                error = "bad " + flag + " (milliseconds expected): " + value;
                return false;
            }
        } else if (flag == "--size") {
            if (!parseSize(value, options.width, options.height)) {
                error = std::string("bad --size (WxH, 1 to 8192 each): ") + value;
                return false;
            }
        } else if (flag == "--out") {
            options.out = value;
        } else if (flag == "--dir") {
            options.dir = value;
        } else if (flag == "--archive") {
            options.archive = value;
        } else if (flag == "--renderer-file") {
            options.rendererFile = value;
        } else {
            error = "unknown option: " + flag;
            return false;
        }
    }
    return checkModes(options, error);
}

bool isExport(const RenderOptions& options) {
    return !options.video.empty() || !options.frames.empty() || options.null;
}

std::string framePath(const RenderOptions& options, std::uint32_t t) {
    if (options.times.size() == 1) return options.out.empty() ? "frame.png" : options.out;
    char name[32];
    std::snprintf(name, sizeof name, "%06lu.png", static_cast<unsigned long>(t));
    return (options.out.empty() ? std::string(".") : options.out) + "/" + name;
}

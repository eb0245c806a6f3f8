#include "tools/render/RenderOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kRenderUsage =
    "usage: vrok-render --time MS [--time MS ...] [--size WxH] [--out PATH]\n"
    "                   [--dir DIR] [--archive FILE] [--renderer-file FILE]\n"
    "Runs the show's start-up on the headless back end, then for each time one\n"
    "pass of the main loop with the music clock at that time, and writes the\n"
    "finished back buffer as PNG. Times are rendered in the order given; the\n"
    "colour buffer carries over from one to the next as in the show.\n"
    "  --time MS           music time in milliseconds (repeatable)\n"
    "  --size WxH          window size in pixels (default 640x480)\n"
    "  --out PATH          one time: the PNG file (default frame.png);\n"
    "                      several: a directory (default .), one file per time\n"
    "                      named after it with six digits, e.g. 012500.png\n"
    "  --dir DIR           working directory holding ridazu.rar and zavora.xm\n"
    "  --archive FILE      asset archive to read instead of ridazu.rar\n"
    "  --renderer-file F   write the GL renderer and version strings to F\n";

namespace {

constexpr int kMaxEdge = 8192;

bool parseTime(const char* text, std::uint32_t& t)
{
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull)
        return false;
    t = static_cast<std::uint32_t>(value);
    return true;
}

bool parseSize(const char* text, int& width, int& height)
{
    int w = 0, h = 0, consumed = 0;
    if (std::sscanf(text, "%dx%d%n", &w, &h, &consumed) != 2 || text[consumed] != '\0')
        return false;
    if (w < 1 || h < 1 || w > kMaxEdge || h > kMaxEdge)
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return true;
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
    if (options.times.empty()) {
        error = "no --time given";
        return false;
    }
    return true;
}

std::string framePath(const RenderOptions& options, std::uint32_t t)
{
    if (options.times.size() == 1)
        return options.out.empty() ? "frame.png" : options.out;
    char name[32];
    std::snprintf(name, sizeof name, "%06lu.png", static_cast<unsigned long>(t));
    return (options.out.empty() ? std::string(".") : options.out) + "/" + name;
}

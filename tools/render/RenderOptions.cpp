/*
 * Turns the command line of vrok-render into a RenderOptions, and refuses combinations that make
 * no sense together. parseRenderOptions walks the words once, checking each value on its own as it
 * stores it. When the words run out, it hands the filled options to checkJoin or checkModes, which
 * judge how they fit together. Options can therefore come in any order, except that a join's
 * pieces must follow --join. The first problem ends the parse with one line in `error`. isJoin,
 * isExport and framePath answer later questions from the stored fields alone, mostly by whether a
 * string is empty.
 */
#include "tools/render/RenderOptions.h"

#include "app/cli/CommandLine.h"
#include "app/cli/Numbers.h"
#include "tools/render/Supersample.h"

#include <cstdio>
#include <set>
#include <string_view>

// The limits are written out by hand here and again in the error messages below, not built from
// kLastTime, kMaxFps, kMaxJobs, kMaxEdge and kMaxSupersample. Changing one of those constants
// means changing both texts too.
const char* const kRenderUsage =
    "usage: vrok-render --time MS [--time MS ...] [--out PATH] [--renderer-file F]\n"
    "                   [COMMON]\n"
    "       vrok-render --video OUT.mp4 | --frames DIR [--force] | --null\n"
    "                   [--fps N] [--from MS] [--to MS] [--quality Q]\n"
    "                   [--audio-rate HZ] [--segment] [--jobs N] [COMMON]\n"
    "       vrok-render --join OUT.mp4 PIECE... [--audio-rate HZ] [--dir DIR]\n"
    "       vrok-render --help | --version\n"
    "COMMON: [--size WxH] [--supersample N] [--dir DIR] [--archive FILE]\n"
    "Runs the show's start-up on the headless back end, then one pass of the\n"
    "main loop for each music time, exactly as the show draws it.\n"
    "Stills: each --time gives one PNG of the finished back buffer. Times are\n"
    "rendered in the order given; the colour buffer carries over from one to\n"
    "the next as in the show.\n"
    "  --time MS           music time in milliseconds, 0 to 121999 (repeatable)\n"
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
    "  --quality Q         with --video: draft (fastest, largest), good (the\n"
    "                      default: smaller, slower) or best (smallest, slowest),\n"
    "                      all at the same picture quality\n"
    "  --audio-rate HZ     with --video: the sound's sample rate, 44100 (the\n"
    "                      default) or 48000, resampled from the tune at 44100\n"
    "  --segment           with --video: the pictures alone, a piece for --join\n"
    "  --jobs N            draw with N workers, 1 to 256 (default: one for each\n"
    "                      processor this process may use); every N gives the\n"
    "                      same frames and the same bytes\n"
    "Join: --join OUT.mp4 PIECE... puts pieces made with --segment, given in\n"
    "  order and following each other, into one video with the sound of their\n"
    "  whole stretch (--audio-rate as for --video; the tune from --dir)\n"
    "Common:\n"
    "  --size WxH          window size in pixels (default 640x480; even for video)\n"
    "  --supersample N     draw each frame at N times the size on each axis, 1 to 4\n"
    "                      (default 1), and give the mean of each N x N block:\n"
    "                      smooth edges, the same picture otherwise\n"
    "  --dir DIR           working directory holding ridazu.rar and zavora.xm\n"
    "  --archive FILE      asset archive to read instead of ridazu.rar\n"
    "  --help              print this and exit\n"
    "  --version           print the version and exit\n"
    "A file name that starts with '-' is written ./-NAME.\n";

namespace {

// Bounds the size asked for, before supersampling: 8192 with --supersample 4 still parses and asks
// for 32768 pixels on that edge. ShowRenderer::start holds the product against the limits of the
// GL in use.
constexpr int kMaxEdge = 8192;
// A still shows a frame the show draws: the music time before its end.
constexpr std::uint32_t kLastTime = kShowEnd - 1;

// A join takes its pieces, --audio-rate and --dir, and nothing else.
bool checkJoin(const RenderOptions& options, const std::set<std::string>& given, std::string& error) {
    // The set is sorted, so with several misplaced options the message names the first in
    // alphabetical order, not the first typed: --size before --fps on the line still reports
    // --fps.
    for (const std::string& flag : given) {
        if (flag != "--join" && flag != "--audio-rate" && flag != "--dir") {
            error = flag + " is not for --join";
            return false;
        }
    }
    // The result is read off `error`, so it has to be empty on entry.
    if (options.pieces.empty()) error = "--join needs the pieces to join";
    return error.empty();
}

// Checks everything that is not a join: stills or one export. An option belonging to one mode is
// refused in the others instead of being ignored. The order of the tests decides which message a
// line with several mistakes gets.
bool checkModes(const RenderOptions& options, std::string& error) {
    // Each bool counts as 0 or 1, so --video with --null gives 2 and is refused below, while 0
    // means stills.
    const int exports = !options.video.empty() + !options.frames.empty() + options.null;
    if (options.force && options.frames.empty()) {
        error = "--force is for --frames";
        return false;
    }
    // Defaults cannot show whether --quality or --audio-rate was typed, hence the separate Given
    // flags: --audio-rate 44100 without --video is refused although it equals the default.
    if ((options.qualityGiven || options.audioRateGiven || options.segment) && options.video.empty()) {
        error = std::string(options.qualityGiven ? "--quality" : options.segment ? "--segment" : "--audio-rate") +
                " is for --video";
        return false;
    }
    if (exports > 1) {
        error = "choose one of --video, --frames and --null";
        return false;
    }
    // A piece carries no sound, so a rate could have no effect on it.
    if (options.segment && options.audioRateGiven) {
        error = "--audio-rate is for the join of the pieces, not for a piece";
        return false;
    }
    // With no export the line must ask for stills. A jobs value of 0 can only mean that --jobs was
    // not given, since the parser accepts 1 and up.
    if (exports == 0) {
        if (options.times.empty())
            error = "no --time, --video, --frames, --null or --join given";
        else if (options.jobs != 0)
            error = "--jobs is for an export";
        return error.empty();
    }
    if (!options.times.empty() || !options.out.empty() || !options.rendererFile.empty()) {
        error = "--time, --out and --renderer-file are for stills, not for an export";
        return false;
    }
    // The two ends are parsed separately and may come in either order, so they can only be
    // compared here. The range excludes its end: --from 5000 --to 5000 would hold no frame and is
    // refused.
    if (options.from >= options.to || options.to > kShowEnd) {
        error = "bad range: --from must be below --to, and --to at most 122000";
        return false;
    }
    // Only video has this rule; 641x480 passes for --frames and --null. It waits until now because
    // --size may be read before --video.
    if (!options.video.empty() && (options.width % 2 != 0 || options.height % 2 != 0)) {
        error = "bad --size for video: width and height must be even";
        return false;
    }
    return true;
}

}  // namespace

// Expects `options` at its defaults and `error` empty: times and pieces are appended to, and the
// final checks partly read their result from `error`. After a false return `options` holds
// whatever was read before the problem. A repeated single-valued option keeps its last value.
bool parseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error) {
    // Each option word seen, with or without a value. Only checkJoin needs it, because a field
    // that equals its default does not tell whether its option was typed.
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Returns at once, skipping the remaining words and the combination checks. A mistake
        // earlier on the line still wins: --fps 0 --help fails on --fps.
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return true;
        }
        // The only operands are a join's pieces, after --join; every other
        // file is named by its option.
        if (flag == "--") {
            // A closing "--" with nothing behind it is harmless, and the usual checks follow.
            if (i + 1 == argc) break;
            // isJoin sees only what has been read so far, so pieces placed before --join are
            // refused as unexpected words.
            if (!isJoin(options)) {
                error = cli::unexpectedWord(argv[i + 1], true);
                return false;
            }
            // Everything after "--" is a piece, even a word that starts with '-'. The first ++i
            // steps over the "--" itself.
            for (++i; i < argc; ++i) options.pieces.emplace_back(argv[i]);
            break;
        }
        if (!cli::isOptionWord(flag)) {
            if (!isJoin(options)) {
                error = cli::unexpectedWord(flag);
                return false;
            }
            options.pieces.push_back(flag);
            continue;
        }
        given.insert(flag);
        if (flag == "--null") {
            options.null = true;
            continue;
        }
        if (flag == "--force" || flag == "--segment") {
            (flag == "--force" ? options.force : options.segment) = true;
            continue;
        }
        // Tested before a value is looked for, so an unknown word at the end of the line is
        // reported as unknown and not as lacking a value. A new option with a value needs an entry
        // here and a branch below; without the branch it would end up in the last else, as the
        // renderer file.
        const bool known = flag == "--time" || flag == "--video" || flag == "--frames" || flag == "--fps" ||
                           flag == "--from" || flag == "--to" || flag == "--size" || flag == "--supersample" ||
                           flag == "--quality" || flag == "--audio-rate" || flag == "--out" || flag == "--dir" || flag == "--archive" || flag == "--renderer-file" || flag == "--jobs" || flag == "--join";
        if (!known) {
            error = cli::unexpectedWord(flag);
            return false;
        }
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        // Takes the next word whatever it looks like and moves past it, so the loop does not read
        // it again as an option.
        const char* value = argv[++i];
        if (flag == "--time") {
            std::uint32_t t = 0;
            if (!cli::parseNumber(value, 0u, kLastTime, t)) {
                error = std::string("bad --time (0 to 121999 ms): ") + value;
                return false;
            }
            // Order and duplicates are kept, because the colour buffer carries over from one still
            // to the next and order changes the pictures.
            options.times.push_back(t);
        } else if (flag == "--fps") {
            if (!cli::parseNumber(value, 1, kMaxFps, options.fps)) {
                error = std::string("bad --fps (1 to 240): ") + value;
                return false;
            }
        } else if (flag == "--jobs") {
            if (!cli::parseNumber(value, 1, kMaxJobs, options.jobs)) {
                error = std::string("bad --jobs (1 to 256): ") + value;
                return false;
            }
        } else if (flag == "--from") {
            if (!cli::parseNumber(value, 0u, kLastTime, options.from)) {
                error = std::string("bad --from (0 to 121999 ms): ") + value;
                return false;
            }
        } else if (flag == "--to") {
            // Starts at 1 where --from starts at 0, as an excluded end of 0 would leave nothing
            // before it.
            if (!cli::parseNumber(value, 1u, kShowEnd, options.to)) {
                error = std::string("bad --to (1 to 122000 ms): ") + value;
                return false;
            }
        } else if (flag == "--size") {
            cli::Size size;
            if (!cli::parseSize(value, {1, 1}, {kMaxEdge, kMaxEdge}, size)) {
                error = std::string("bad --size (WxH, 1 to 8192 each): ") + value;
                return false;
            }
            options.width = size.width;
            options.height = size.height;
        } else if (flag == "--quality") {
            if (!videoQualityNamed(value, options.quality)) {
                error = std::string("bad --quality (draft, good or best): ") + value;
                return false;
            }
            options.qualityGiven = true;
        } else if (flag == "--audio-rate") {
            // A string_view makes the comparisons below compare text; on the bare pointer they
            // would compare addresses.
            const std::string_view rate = value;
            if (rate != "44100" && rate != "48000") {
                error = std::string("bad --audio-rate (44100 or 48000): ") + value;
                return false;
            }
            options.audioRate = rate == "44100" ? 44100 : 48000;
            options.audioRateGiven = true;
        } else if (flag == "--supersample") {
            if (!cli::parseNumber(value, 1, kMaxSupersample, options.supersample)) {
                error = std::string("bad --supersample (1 to 4): ") + value;
                return false;
            }
        } else if (!cli::checkFileValue(flag, value, error)) {
            // The check is itself a link in the chain: a value that passes falls through to the
            // branches below, so every file option there has been through it.
            return false;
        } else if (flag == "--video") {
            options.video = value;
        } else if (flag == "--frames") {
            options.frames = value;
        } else if (flag == "--out") {
            options.out = value;
        } else if (flag == "--dir") {
            options.dir = value;
        } else if (flag == "--join") {
            options.join = value;
        } else if (flag == "--archive") {
            options.archive = value;
        } else {
            options.rendererFile = value;
        }
    }
    return isJoin(options) ? checkJoin(options, given, error) : checkModes(options, error);
}

bool isJoin(const RenderOptions& options) { return !options.join.empty(); }

bool isExport(const RenderOptions& options) {
    return !options.video.empty() || !options.frames.empty() || options.null;
}

// With a single time, `t` plays no part in the name. With several, 12500 and no --out give
// "./012500.png"; a time listed twice gives the same path twice.
std::string framePath(const RenderOptions& options, std::uint32_t t) {
    if (options.times.size() == 1) return options.out.empty() ? "frame.png" : options.out;
    char name[32];
    // The cast matches %lu whatever type std::uint32_t is. Six digits hold every time the parser
    // accepts, so the names sort in order of time.
    std::snprintf(name, sizeof name, "%06lu.png", static_cast<unsigned long>(t));
    return (options.out.empty() ? std::string(".") : options.out) + "/" + name;
}

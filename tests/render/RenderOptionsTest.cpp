// The command line of vrok-render and where its frames go.
#include "tools/render/RenderOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The name goes in front because the parser takes a main-style argument list with the program in
// slot 0, so an empty list still gives a count of 1. The list is taken by value, so the insertion
// leaves the caller's table row as it was.
bool parse(std::vector<const char*> args, RenderOptions& options, std::string& error) {
    args.insert(args.begin(), "vrok-render");
    return parseRenderOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(RenderOptions, AcceptsTimesSizeAndPaths) {
    RenderOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--time", "12500", "--time", "0", "--size", "320x240", "--out", "frames", "--dir", "run",
                       "--archive", "a.rar"},
                      options, error))
        << error;
    // Times keep the order of the command line and are not sorted: 12500 stays ahead of 0.
    EXPECT_EQ(options.times, (std::vector<std::uint32_t>{12500, 0}));
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 240);
    // With more than one time the output is a folder, and a file's name is its time in
    // milliseconds, padded with zeros to six digits: 12500 becomes 012500.png. Six digits are
    // enough for 121999, the latest time accepted.
    EXPECT_EQ(framePath(options, 12500), "frames/012500.png");
    EXPECT_EQ(framePath(options, 0), "frames/000000.png");
    EXPECT_EQ(options.dir, "run");
    EXPECT_EQ(options.archive, "a.rar");
}

TEST(RenderOptions, OneTimeWritesOneFile) {
    RenderOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--time", "121999"}, options, error)) << error;
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    // With a single time the output path is the file itself and the time handed to framePath plays
    // no part: below, 1 gives x.png although the parsed time is 121999.
    EXPECT_EQ(framePath(options, 121999), "frame.png");
    options.out = "x.png";
    EXPECT_EQ(framePath(options, 1), "x.png");
}

// Both ends of the range are taken here, and 0 and 5, just outside it, are among the refused lines
// further down. Without the option the factor is 1.
TEST(RenderOptions, SupersamplingTakesOneToFourForStillsAndExports) {
    const struct {
        std::vector<const char*> args;
        int supersample;
    } cases[] = {
        {{"--time", "5"}, 1},
        {{"--time", "5", "--supersample", "4"}, 4},
        {{"--video", "a.mp4", "--supersample", "2"}, 2},
        {{"--frames", "f", "--supersample", "3"}, 3},
        {{"--null", "--supersample", "1"}, 1},
    };
    for (const auto& c : cases) {
        // Fresh options for each row, so that a value left by an earlier row cannot make a later
        // one pass.
        RenderOptions options;
        std::string error;
        ASSERT_TRUE(parse(c.args, options, error)) << c.args[0] << ": " << error;
        EXPECT_EQ(options.supersample, c.supersample) << c.args[0];
    }
}

// The last row gives the quality before the video it belongs to. Since a quality without a video
// is refused, the pair can only be judged once the whole line has been read.
TEST(RenderOptions, AVideoTakesAQualityAndASampleRate) {
    const struct {
        std::vector<const char*> args;
        VideoQuality quality;
    } cases[] = {
        {{"--video", "a.mp4"}, VideoQuality::good},
        {{"--video", "a.mp4", "--quality", "draft"}, VideoQuality::draft},
        {{"--video", "a.mp4", "--quality", "good"}, VideoQuality::good},
        {{"--quality", "best", "--video", "a.mp4"}, VideoQuality::best},
    };
    for (const auto& c : cases) {
        RenderOptions options;
        std::string error;
        ASSERT_TRUE(parse(c.args, options, error)) << error;
        EXPECT_EQ(options.quality, c.quality) << videoQualityName(c.quality);
        // No row names a sample rate, so the default of 44100 has to hold whatever the quality.
        EXPECT_EQ(options.audioRate, 44100);
    }
    for (const int rate : {44100, 48000}) {
        RenderOptions options;
        std::string error;
        // The argument list holds bare pointers, so a local string owns the digits for as long as
        // the parser reads them.
        const std::string value = std::to_string(rate);
        ASSERT_TRUE(parse({"--video", "a.mp4", "--audio-rate", value.c_str()}, options, error)) << error;
        EXPECT_EQ(options.audioRate, rate);
    }
}

// The last frame the show draws is at 121999 ms; "--" ends the options, and
// a file whose name starts with '-' is reached through ./.
TEST(RenderOptions, TakesTheShowsLastFrameAndDashedNamesThroughDotSlash) {
    RenderOptions options;
    std::string error;
    // A closing "--" with nothing after it is accepted, while one followed by a name is refused,
    // since stills take no operands. A side of 8192 passes and one of 9000 does not.
    ASSERT_TRUE(parse({"--time", "121999", "--out", "./-frame.png", "--size", "8192x8192", "--"}, options, error))
        << error;
    EXPECT_EQ(options.times, (std::vector<std::uint32_t>{121999}));
    EXPECT_EQ(options.out, "./-frame.png");
    EXPECT_EQ(options.width, 8192);
    RenderOptions range;
    // The end of a range may be 122000, a value refused as the time of a still, but the start must
    // lie before the end: 121999 to 122000 passes, 122000 to 122000 does not.
    ASSERT_TRUE(parse({"--frames", "./-frames", "--from", "121999", "--to", "122000"}, range, error)) << error;
    EXPECT_EQ(range.frames, "./-frames");
    EXPECT_EQ(range.from, 121999u);
}

TEST(RenderOptions, ExportsTakeOneTargetAFrameRateAndARange) {
    // Each row picks exactly one target, and what it leaves out shows the defaults: 30 frames a
    // second, from 0 to 122000. The odd size 641x481 passes with --null, whereas a video is
    // refused when either side is odd. In the last row the range start comes before the target, so
    // order does not matter.
    const struct {
        std::vector<const char*> args;
        bool video, frames, null;
        int fps;
        std::uint32_t from, to;
    } cases[] = {
        {{"--video", "show.mp4"}, true, false, false, 30, 0, 122000},
        {{"--frames", "out", "--fps", "60", "--from", "1000", "--to", "2000"}, false, true, false, 60, 1000, 2000},
        {{"--null", "--fps", "240", "--to", "122000", "--size", "641x481"}, false, false, true, 240, 0, 122000},
        {{"--from", "121999", "--video", "a.mp4", "--fps", "1"}, true, false, false, 1, 121999, 122000},
    };
    for (const auto& c : cases) {
        RenderOptions options;
        std::string error;
        ASSERT_TRUE(parse(c.args, options, error)) << c.args[0] << ": " << error;
        EXPECT_TRUE(isExport(options));
        // A video or frames target counts as chosen when its path is not empty, while the null
        // target has no path and is a plain flag.
        EXPECT_EQ(!options.video.empty(), c.video);
        EXPECT_EQ(!options.frames.empty(), c.frames);
        EXPECT_EQ(options.null, c.null);
        EXPECT_EQ(options.fps, c.fps);
        EXPECT_EQ(options.from, c.from);
        EXPECT_EQ(options.to, c.to);
    }
}

TEST(RenderOptions, ExportsTakeWorkersAndAVideoMayBeAPiece) {
    const struct {
        std::vector<const char*> args;
        // 0 here means that no count was given. An explicit "--jobs 0" is refused, so the two
        // cannot be confused; counts from 1 to 256 are taken and 257 is not.
        int jobs;
        bool segment;
    } cases[] = {
        {{"--video", "a.mp4"}, 0, false},
        {{"--null", "--jobs", "1"}, 1, false},
        {{"--frames", "f", "--jobs", "256"}, 256, false},
        {{"--video", "a.mp4", "--segment", "--jobs", "3", "--from", "5000", "--to", "6000"}, 3, true},
    };
    for (const auto& c : cases) {
        RenderOptions options;
        std::string error;
        ASSERT_TRUE(parse(c.args, options, error)) << c.args.back() << ": " << error;
        EXPECT_EQ(options.jobs, c.jobs);
        EXPECT_EQ(options.segment, c.segment);
        // A piece is still an export of its own; only --join makes a command a join.
        EXPECT_FALSE(isJoin(options));
    }
}

// A join names its pieces as operands, after its output; "--" lets a piece
// start with '-'.
TEST(RenderOptions, AJoinTakesItsPiecesInOrder) {
    // Pieces stay in the order given, b.mp4 before a.mp4, because that is the order in which they
    // are to be joined. The second row also shows that an option may follow the operands. An
    // operand ahead of --join is refused, as the table of bad lines shows.
    const struct {
        std::vector<const char*> args;
        std::vector<std::string> pieces;
        int audioRate;
    } cases[] = {
        {{"--join", "out.mp4", "a.mp4"}, {"a.mp4"}, 44100},
        {{"--join", "out.mp4", "b.mp4", "a.mp4", "--audio-rate", "48000"}, {"b.mp4", "a.mp4"}, 48000},
        {{"--dir", "run", "--join", "out.mp4", "a.mp4", "--", "-b.mp4"}, {"a.mp4", "-b.mp4"}, 44100},
    };
    for (const auto& c : cases) {
        RenderOptions options;
        std::string error;
        ASSERT_TRUE(parse(c.args, options, error)) << error;
        EXPECT_TRUE(isJoin(options));
        // A join is not an export, so options meant for exports, such as --jobs or --quality, are
        // refused beside it.
        EXPECT_FALSE(isExport(options));
        EXPECT_EQ(options.join, "out.mp4");
        EXPECT_EQ(options.pieces, c.pieces);
        EXPECT_EQ(options.audioRate, c.audioRate);
    }
}

TEST(RenderOptions, RefusesWhatItCannotUse) {
    // Each row should break one rule, so that no other fault can explain the refusal. The large
    // numbers are chosen to wrap in 32 bits to values that would pass: 4294967936 is 2^32 + 640,
    // 4294967776 is 2^32 + 480 and 4294967326 is 2^32 + 30. Some rows join parts that pass
    // separately: --segment and a rate of 48000 each go with a video, but not together. The rate
    // 048000 is refused for its leading zero, although its value is 48000.
    const std::vector<std::vector<const char*>> bad = {
        {},
        {"--video", "a.mp4", "--null"},
        {"--video", "a.mp4", "--frames", "f"},
        {"--video", "a.mp4", "--time", "5"},
        {"--null", "--out", "x.png"},
        {"--video", "a.mp4", "--fps", "0"},
        {"--video", "a.mp4", "--fps", "241"},
        {"--video", "a.mp4", "--fps", "thirty"},
        {"--video", "a.mp4", "--from", "5000", "--to", "5000"},
        {"--video", "a.mp4", "--from", "6000", "--to", "5000"},
        {"--video", "a.mp4", "--to", "122001"},
        {"--video", "a.mp4", "--size", "641x480"},
        {"--video", "a.mp4", "--size", "640x479"},
        {"--video"},
        {"--size", "640x480"},
        {"--time", "-1"},
        {"--time", "12x"},
        {"--time", "4294967296"},
        {"--time", ""},
        {"--time", "1", "--size", "0x480"},
        {"--time", "1", "--size", "640"},
        {"--time", "1", "--size", "640x480x2"},
        {"--time", "1", "--size", "9000x10"},
        {"--time", "1", "--supersample", "0"},
        {"--time", "1", "--supersample", "5"},
        {"--time", "1", "--supersample", "two"},
        {"--time", "1", "--supersample"},
        {"--video", "a.mp4", "--quality", "fast"},
        {"--video", "a.mp4", "--quality", "Good"},
        {"--video", "a.mp4", "--quality", ""},
        {"--frames", "f", "--quality", "best"},
        {"--null", "--quality", "draft"},
        {"--time", "1", "--quality", "good"},
        {"--video", "a.mp4", "--audio-rate", "22050"},
        {"--video", "a.mp4", "--audio-rate", "48k"},
        {"--video", "a.mp4", "--audio-rate", "048000"},
        {"--video", "a.mp4", "--audio-rate"},
        {"--null", "--audio-rate", "48000"},
        {"--time", "1", "--frobnicate", "2"},
        {"--time"},
        // Past the show's last frame, and numbers that once wrapped to one inside it.
        {"--time", "122000"},
        {"--time", "200000"},
        {"--time", "4294967295"},
        {"--time", "18446744073709551616"},
        {"--time", "+5"},
        {"--time", " 5"},
        {"--time", "0x10"},
        {"--time", "1", "--size", "4294967936x480"},
        {"--time", "1", "--size", "640x4294967776"},
        {"--time", "1", "--size", "-640x480"},
        {"--video", "a.mp4", "--fps", "4294967326"},
        {"--video", "a.mp4", "--from", "122000", "--to", "122000"},
        {"--video", "a.mp4", "--to", "4294967296"},
        {"--video", "a.mp4", "--to", "0"},
        // A file name that starts with '-' is a forgotten value, and there are no operands.
        {"--video", "--fps", "30"},
        {"--frames", "-frames"},
        {"--time", "1", "--out", "-x.png"},
        {"--time", "1", "--out", "-"},
        {"--time", "1", "--out", ""},
        {"--time", "1", "--dir", "-run"},
        {"--time", "1", "--archive", "-a.rar"},
        {"--time", "1", "--renderer-file", "--time"},
        {"--time", "1", "frame.png"},
        {"--time", "1", "--", "frame.png"},
        // Workers are for exports, a piece is a video, and a join joins pieces alone.
        {"--null", "--jobs", "0"},
        {"--null", "--jobs", "257"},
        {"--null", "--jobs"},
        {"--time", "1", "--jobs", "2"},
        {"--null", "--segment"},
        {"--frames", "f", "--segment"},
        {"--video", "a.mp4", "--segment", "--audio-rate", "48000"},
        {"a.mp4", "--join", "out.mp4"},
        {"--join", "out.mp4"},
        {"--join", "out.mp4", "a.mp4", "--size", "64x48"},
        {"--join", "out.mp4", "a.mp4", "--jobs", "2"},
        {"--join", "out.mp4", "a.mp4", "--null"},
        {"--join", "out.mp4", "a.mp4", "--video", "b.mp4"},
        {"--join", "out.mp4", "a.mp4", "--quality", "good"},
        {"--join", "-out.mp4", "a.mp4"},
        {"--join", "out.mp4", "-a.mp4"},
    };
    for (const auto& args : bad) {
        RenderOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error)) << (args.empty() ? "(nothing)" : args.back());
        // A refusal must also leave a message for the user; its wording is not checked here.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace

// vrok-render's exports as a user runs them: frames exact to the stills of
// their music times, the tune in step with them, the same bytes every time,
// and every failure one line on stderr that leaves no file behind.
#include "tests/files/SpecialFiles.h"
#include "tests/render/ToolRun.h"
#include "tests/render/VideoDecode.h"
#include "tests/support/TestArchive.h"
#include "tools/render/ExportPlan.h"
#include "tools/render/Png.h"
#include "tools/xm/XmWriter.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr std::uint32_t kEventMs = 1200;  // the test tune's one note starts here

// Silence, then from row 10 (120 ms a row) a loud square wave that holds.
xm::Module eventTune() {
    xm::Module module;
    module.name = "event";
    module.channels = 2;
    module.speed = 6;
    module.bpm = 125;
    xm::Pattern& pattern = module.addPattern(32);
    xm::Cell& note = pattern.at(static_cast<int>(kEventMs / 120), 0, module.channels);
    note.note = xm::noteNumber(4, 0);
    note.instrument = 1;
    module.order = {0};
    xm::Sample square;
    square.name = "square";
    for (int i = 0; i < 64; ++i) square.data.push_back(i < 32 ? 16000 : -16000);
    square.loop = xm::LoopType::Forward;
    square.loopLength = 64;
    xm::Instrument instrument;
    instrument.name = "square";
    instrument.samples.push_back(square);
    module.instruments.push_back(instrument);
    return module;
}

// Clicks over the whole show: a short loud note on each of these music
// times (each on a row: 120 ms a row), silence between.
constexpr std::uint32_t kClickMs[] = {1200, 60000, 120960};

xm::Module clickTune() {
    xm::Module module = eventTune();
    module.name = "clicks";
    module.patterns.clear();
    module.order.clear();
    const int rows = 64;
    for (int p = 0; p < 16; ++p) {
        module.addPattern(rows);
        module.order.push_back(static_cast<std::uint8_t>(p));
    }
    for (const std::uint32_t ms : kClickMs) {
        const int row = static_cast<int>(ms / 120);
        xm::Pattern& pattern = module.patterns[static_cast<std::size_t>(row / rows)];
        xm::Cell& note = pattern.at(row % rows, 0, module.channels);
        note.note = xm::noteNumber(4, 0);
        note.instrument = 1;
        pattern.at(row % rows + 1, 0, module.channels).note = xm::kKeyOff;
    }
    return module;
}

// Where the first sample at half the loudest or more lies, in ms from the
// start of the track, searching from `fromMs` on; -1 when there is none.
double onsetMs(const DecodedVideo& video, double fromMs) {
    float peak = 0;
    for (const float v : video.left) peak = std::max(peak, std::abs(v));
    for (std::size_t k = static_cast<std::size_t>(fromMs * video.sampleRate / 1000); k < video.left.size(); ++k)
        if (std::abs(video.left[k]) >= peak / 2) return 1000.0 * static_cast<double>(k) / video.sampleRate;
    return -1;
}

// True when process `pid` has a file open below `folder`, named or not.
bool writesBelow(pid_t pid, const fs::path& folder) {
    std::error_code code;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", code)) {
        std::error_code ignored;
        if (fs::read_symlink(entry.path(), ignored).string().rfind(folder.string() + "/", 0) == 0) return true;
    }
    return false;
}

class Export : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs the tests of this file side by side: one folder each.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / ("export-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "show");
        ASSERT_FALSE(testarchive::write((dir / "show").string(), testarchive::members(), "ridazu.rar").empty());
        ASSERT_TRUE(xm::writeModuleFile((dir / "show" / "zavora.xm").string(), eventTune()));
    }

    void TearDown() override { fs::remove_all(dir); }

    std::string command(const std::string& arguments, const fs::path& showDir) const {
        return std::string("\"") + VROK_RENDER + "\" --dir \"" + showDir.string() + "\" " + arguments;
    }

    Outcome run(const std::string& arguments, const fs::path& showDir) const {
        return runTool(command(arguments, showDir), dir / "stderr.txt");
    }
    Outcome run(const std::string& arguments) const { return run(arguments, dir / "show"); }

    // Files in `folder` whose names start with `prefix`.
    static int filesStartingWith(const fs::path& folder, const std::string& prefix) {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            count += entry.path().filename().string().rfind(prefix, 0) == 0;
        return count;
    }

    std::string quoted(const fs::path& path) const { return "\"" + path.string() + "\""; }

    fs::path dir;
};

TEST(ExportPlan, FramesAndSoundCoverTheStretch) {
    const struct {
        std::uint32_t from, to;
        int fps;
        std::int64_t frames;
        std::uint32_t lastTime;
    } cases[] = {
        {0, 122000, 30, 3660, 121966}, {0, 122000, 60, 7320, 121983},  {0, 1001, 30, 31, 1000},
        {500, 2000, 25, 38, 1980},     {121999, 122000, 1, 1, 121999}, {100, 107, 240, 2, 104},
    };
    for (const auto& c : cases) {
        ExportPlan plan;
        plan.from = c.from;
        plan.to = c.to;
        plan.fps = c.fps;
        const std::int64_t frames = frameCount(plan);
        EXPECT_EQ(frames, c.frames) << c.from << ".." << c.to << " at " << c.fps;
        EXPECT_EQ(frameTime(plan, 0), c.from);
        EXPECT_EQ(frameTime(plan, frames - 1), c.lastTime);
        // The sound runs to `to` exactly, and the pictures end within one frame of it.
        const std::int64_t samples = soundSamplesFor(plan, frames);
        EXPECT_EQ(samples, sampleAt(c.to) - sampleAt(c.from));
        EXPECT_LT(std::abs(static_cast<double>(frames) / c.fps - samples / 44100.0), 1.0 / c.fps);
        for (std::int64_t n = 1; n <= frames; ++n) ASSERT_LE(soundSamplesFor(plan, n - 1), soundSamplesFor(plan, n));
    }
    EXPECT_EQ(sampleAt(1000), 44100);
    EXPECT_EQ(sampleAt(1), 44);  // 44.1, rounded
}

TEST_F(Export, EachFrameIsTheStillOfItsMusicTime) {
    // The show's own content: the orbit at 10 frames a second, so that
    // neighbouring frames differ clearly.
    const fs::path content(VROK_RUN_DIR);
    ASSERT_TRUE(fs::exists(content / "ridazu.rar")) << "the show's content is built into " << content;
    const std::string size = " --size 320x240";
    ASSERT_EQ(run("--video " + quoted(dir / "clip.mp4") + " --from 18000 --to 19000 --fps 10" + size, content).status,
              0);
    std::string times;
    for (int k = 0; k < 10; ++k) times += " --time " + std::to_string(18000 + 100 * k);
    ASSERT_EQ(run(times + " --out " + quoted(dir / "stills") + size, content).status, 0);

    DecodedVideo video;
    std::string error;
    ASSERT_TRUE(decodeVideo((dir / "clip.mp4").string(), video, error)) << error;
    EXPECT_EQ(video.videoCodec, "h264");
    EXPECT_EQ(video.audioCodec, "aac");
    EXPECT_EQ(video.pixelFormat, "yuv420p");
    EXPECT_EQ(video.fps, 10);
    ASSERT_EQ(video.pictures.size(), 10u);
    std::vector<picture::Image> stills(10);
    for (int k = 0; k < 10; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "%06d.png", 18000 + 100 * k);
        ASSERT_TRUE(picture::readPng((dir / "stills" / name).string(), stills[static_cast<std::size_t>(k)])) << name;
    }
    // PSNR over all channels: the codec's loss spreads over the picture, so
    // an average measure suits it. Each frame must match its own still
    // closely and its neighbours' clearly less.
    for (std::size_t k = 0; k < 10; ++k) {
        const double own = psnr(video.pictures[k], stills[k]);
        std::printf("frame %zu: %.1f dB against its still\n", k, own);
        EXPECT_GT(own, 35.0) << "frame " << k;
        for (const std::size_t other : {k - 1, k + 1}) {
            if (other < 10) {
                EXPECT_GT(own, psnr(video.pictures[k], stills[other]) + 3.0) << "frame " << k << " against " << other;
            }
        }
    }
}

TEST_F(Export, SoundStartsAtTheFirstFrameAndLastsAsLongAsThePictures) {
    const std::uint32_t from = 700;
    ASSERT_EQ(run("--video " + quoted(dir / "clip.mp4") + " --from 700 --to 2000 --fps 25 --size 64x48").status, 0);
    DecodedVideo video;
    std::string error;
    ASSERT_TRUE(decodeVideo((dir / "clip.mp4").string(), video, error)) << error;
    EXPECT_EQ(video.sampleRate, 44100);
    EXPECT_EQ(video.channels, 2);
    EXPECT_EQ(video.pictures.size(), 33u);
    const double soundSeconds = static_cast<double>(video.left.size()) / video.sampleRate;
    EXPECT_NEAR(soundSeconds, 1.3, 0.001);
    EXPECT_LT(std::abs(soundSeconds - video.videoSeconds), 1.0 / 25);

    float peak = 0;
    for (const float v : video.left) peak = std::max(peak, std::abs(v));
    ASSERT_GT(peak, 0.1f);
    std::size_t onset = 0;
    while (onset < video.left.size() && std::abs(video.left[onset]) < peak / 2) ++onset;
    const double onsetMs = 1000.0 * onset / video.sampleRate;
    std::printf("the note starts %.2f ms into the sound track\n", onsetMs);
    EXPECT_NEAR(onsetMs, kEventMs - from, 2.0) << "the note starts at " << kEventMs << " ms of music";
}

// At 48000 Hz the sound is resampled from the tune at 44100, and stays
// within 1 ms of the picture over the whole show: clicks at the start, in
// the middle and at the end come where their music time says, as at 44100.
TEST_F(Export, SoundAt48000StaysWithThePictureOverTheWholeShow) {
    ASSERT_TRUE(xm::writeModuleFile((dir / "show" / "zavora.xm").string(), clickTune()));
    std::map<int, DecodedVideo> videos;
    for (const int rate : {44100, 48000}) {
        const std::string file = "show-" + std::to_string(rate) + ".mp4";
        ASSERT_EQ(run("--video " + quoted(dir / file) + " --audio-rate " + std::to_string(rate) +
                      " --fps 1 --size 32x24 --quality draft")
                      .status,
                  0);
        std::string error;
        ASSERT_TRUE(decodeVideo((dir / file).string(), videos[rate], error)) << error;
    }
    for (auto& [rate, video] : videos) {
        SCOPED_TRACE(std::to_string(rate) + " Hz");
        EXPECT_EQ(video.sampleRate, rate);
        EXPECT_EQ(video.pictures.size(), 122u);
        // Decoded, the track may end in the padding of its last AAC frame
        // (1024 sample frames).
        const double soundSeconds = static_cast<double>(video.left.size()) / video.sampleRate;
        EXPECT_NEAR(soundSeconds, 122.0, 1024.0 / rate);
        EXPECT_NEAR(soundSeconds, video.videoSeconds, 1024.0 / rate);
        for (const std::uint32_t ms : kClickMs) {
            const double heard = onsetMs(video, ms - 100.0);
            std::printf("%d Hz: the click of %u ms starts at %.3f ms\n", rate, ms, heard);
            // The onset lies a fraction of a ms after the note's time, as the
            // wave first rises; the same at both rates.
            EXPECT_NEAR(heard, ms + 0.5, 1.0) << "the click of " << ms << " ms";
        }
    }
    for (const std::uint32_t ms : kClickMs)
        EXPECT_NEAR(onsetMs(videos[48000], ms - 100.0), onsetMs(videos[44100], ms - 100.0), 0.1) << ms << " ms";
}

TEST_F(Export, SameCommandSameBytes) {
    const std::string arguments = " --from 3000 --to 5000 --fps 15 --size 96x72";
    ASSERT_EQ(run("--video " + quoted(dir / "a.mp4") + arguments).status, 0);
    ASSERT_EQ(run("--video " + quoted(dir / "b.mp4") + arguments).status, 0);
    const std::string a = slurp(dir / "a.mp4");
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == slurp(dir / "b.mp4")) << "two runs gave different files";
}

// Every quality gives the same file twice; each is a video of the asked
// frames.
TEST_F(Export, EveryQualityGivesTheSameBytesEveryRun) {
    const std::string arguments = " --from 3000 --to 4200 --fps 15 --size 160x120";
    std::set<std::string> files;
    for (const char* quality : {"draft", "good", "best"}) {
        SCOPED_TRACE(quality);
        const std::string a = std::string(quality) + "-a.mp4", b = std::string(quality) + "-b.mp4";
        ASSERT_EQ(run("--video " + quoted(dir / a) + " --quality " + quality + arguments).status, 0);
        ASSERT_EQ(run("--video " + quoted(dir / b) + " --quality " + quality + arguments).status, 0);
        const std::string bytes = slurp(dir / a);
        EXPECT_GT(bytes.size(), 1000u);
        EXPECT_TRUE(bytes == slurp(dir / b)) << "two runs gave different files";
        files.insert(bytes);
        // x264 writes its settings into the stream: at this size, one
        // thread in every quality (the threads follow the picture's size,
        // VideoCodecs.h; JobsTest encodes on two).
        EXPECT_NE(bytes.find("threads=1 lookahead_threads=1 sliced_threads=0"), std::string::npos);
        DecodedVideo video;
        std::string error;
        ASSERT_TRUE(decodeVideo((dir / a).string(), video, error)) << error;
        EXPECT_EQ(video.pictures.size(), 18u);
    }
    EXPECT_EQ(files.size(), 3u) << "the qualities are not three different settings";
}

TEST_F(Export, FramesFolderHoldsTheStillsOfTheFrameTimes) {
    ASSERT_EQ(run("--frames " + quoted(dir / "frames") + " --from 39900 --to 40150 --fps 20 --size 80x60").status, 0);
    std::string times;
    for (const int t : {39900, 39950, 40000, 40050, 40100}) times += " --time " + std::to_string(t);
    ASSERT_EQ(run(times + " --out " + quoted(dir / "stills") + " --size 80x60").status, 0);
    const int stillTimes[] = {39900, 39950, 40000, 40050, 40100};
    for (int n = 0; n < 5; ++n) {
        char frame[32], still[32];
        std::snprintf(frame, sizeof frame, "%06d.png", n);
        std::snprintf(still, sizeof still, "%06d.png", stillTimes[n]);
        EXPECT_EQ(slurp(dir / "frames" / frame), slurp(dir / "stills" / still)) << frame;
    }
    EXPECT_FALSE(fs::exists(dir / "frames" / "000005.png"));
}

TEST_F(Export, SupersampledFramesAreTheSupersampledStills) {
    const std::string size = " --size 40x30 --supersample 2";
    ASSERT_EQ(run("--frames " + quoted(dir / "frames") + " --from 62950 --to 63050 --fps 20" + size).status, 0);
    ASSERT_EQ(run("--time 62950 --time 63000 --out " + quoted(dir / "stills") + size).status, 0);
    EXPECT_EQ(slurp(dir / "frames" / "000000.png"), slurp(dir / "stills" / "062950.png"));
    EXPECT_EQ(slurp(dir / "frames" / "000001.png"), slurp(dir / "stills" / "063000.png"));
    picture::Image frame;
    ASSERT_TRUE(picture::readPng((dir / "frames" / "000001.png").string(), frame));
    EXPECT_EQ(frame.width, 40);
    EXPECT_EQ(frame.height, 30);
}

TEST_F(Export, FailuresAreOneLineAndLeaveNoFile) {
    fs::create_directories(dir / "out");
    const std::string target = quoted(dir / "out" / "show.mp4");
    const struct {
        const char* what;
        std::string arguments;
        void (*spoil)(const fs::path& show);
    } cases[] = {
        {"a folder that does not exist", "--video " + quoted(dir / "none" / "show.mp4"), nullptr},
        {"a folder as the file", "--video " + quoted(dir / "out"), nullptr},
        {"an odd size", "--video " + target + " --size 65x48", nullptr},
        {"an empty size", "--video " + target + " --size 0x0", nullptr},
        {"no frames a second", "--video " + target + " --fps 0", nullptr},
        {"too many frames a second", "--video " + target + " --fps 241", nullptr},
        {"an empty range", "--video " + target + " --from 5000 --to 5000", nullptr},
        {"a range past the end", "--video " + target + " --to 122001", nullptr},
        {"two kinds of export", "--video " + target + " --null", nullptr},
        {"no archive", "--video " + target + " --to 1000 --size 64x48",
         [](const fs::path& show) { fs::remove(show / "ridazu.rar"); }},
        {"a damaged tune", "--video " + target + " --to 1000 --size 64x48",
         [](const fs::path& show) { std::ofstream(show / "zavora.xm") << "not a module"; }},
        {"a folder as the tune", "--video " + target + " --to 1000 --size 64x48",
         [](const fs::path& show) {
             fs::remove(show / "zavora.xm");
             fs::create_directory(show / "zavora.xm");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "show");
        fs::create_directories(dir / "show");
        ASSERT_FALSE(testarchive::write((dir / "show").string(), testarchive::members(), "ridazu.rar").empty());
        ASSERT_TRUE(xm::writeModuleFile((dir / "show" / "zavora.xm").string(), eventTune()));
        if (c.spoil != nullptr) c.spoil(dir / "show");
        const Outcome outcome = run(c.arguments);
        EXPECT_NE(outcome.status, 0);
        EXPECT_EQ(outcome.errorLines.size(), 1u) << (outcome.errorLines.empty() ? "" : outcome.errorLines.back());
        EXPECT_FALSE(fs::exists(dir / "out" / "show.mp4"));
        EXPECT_EQ(filesStartingWith(dir / "out", ".show.mp4"), 0) << "a temporary file was left";
    }
}

TEST_F(Export, AFullDiskIsOneLineAndLeavesNoFile) {
    // A file size limit stands in for a full disk: writes past it fail.
    const fs::path content(VROK_RUN_DIR);
    fs::create_directories(dir / "out");
    for (const std::string& output : {"--time 45000 --out " + quoted(dir / "out" / "frame.png"),
                                      "--video " + quoted(dir / "out" / "show.mp4") + " --to 3000"}) {
        SCOPED_TRACE(output);
        const std::string limited = "ulimit -f 64; exec " + command(output + " --size 640x480", content);
        const Outcome outcome = runTool("sh -c '" + limited + "'", dir / "stderr.txt");
        EXPECT_EQ(outcome.status, 1);
        ASSERT_EQ(outcome.errorLines.size(), 1u);
        // The file is named, and what failed is said: not an encoder's error.
        const std::string file = (dir / "out" / (output[2] == 't' ? "frame.png" : "show.mp4")).string();
        EXPECT_EQ(outcome.errorLines[0], "vrok-render: cannot write " + file + ": " + std::strerror(EFBIG));
        EXPECT_TRUE(fs::is_empty(dir / "out")) << "a file or a temporary file was left";
    }
}

TEST_F(Export, SigtermStopsItAndLeavesNoFile) {
    fs::create_directories(dir / "out");
    const fs::path errors = dir / "stderr.txt";
    const std::string shell = "exec " +
                              command("--video " + quoted(dir / "out" / "show.mp4") + " --size 320x240", dir / "show") +
                              " 2> " + quoted(errors);
    pid_t pid = 0;
    const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
    // Wait until the export is under way: it writes its file, which has no
    // name yet.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!writesBelow(pid, dir / "out") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal, without cleaning up";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const std::vector<std::string> errorLines = fileLines(errors);
    ASSERT_EQ(errorLines.size(), 1u);
    EXPECT_NE(errorLines[0].find("interrupted"), std::string::npos) << errorLines[0];
    EXPECT_FALSE(fs::exists(dir / "out" / "show.mp4"));
    EXPECT_EQ(filesStartingWith(dir / "out", ".show.mp4"), 0);
}

// The signals that end a process without a word from it leave nothing
// behind either: the video has no name until it is complete. The process
// still ends by its signal.
TEST_F(Export, OtherEndingSignalsLeaveNoFile) {
    fs::create_directories(dir / "out");
    for (const int signal : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string shell =
            "exec " + command("--video " + quoted(dir / "out" / "show.mp4") + " --size 320x240", dir / "show") +
            " 2> " + quoted(dir / "stderr.txt");
        pid_t pid = 0;
        const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
        ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!writesBelow(pid, dir / "out") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(kill(pid, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(fs::is_empty(dir / "out")) << "a file or a temporary file was left";
    }
}

// A device or FIFO at the output name is written into and stays: a FIFO
// cannot seek, so the video comes in fragments, frame for frame what a file
// holds.
TEST_F(Export, AVideoGoesIntoAFifoOrADeviceAndTheyStay) {
    const std::string arguments = " --from 700 --to 2000 --fps 25 --size 64x48";
    ASSERT_EQ(run("--video " + quoted(dir / "file.mp4") + arguments).status, 0);
    DecodedVideo fromFile;
    std::string error;
    ASSERT_TRUE(decodeVideo((dir / "file.mp4").string(), fromFile, error)) << error;

    fs::create_directories(dir / "out");
    ASSERT_EQ(mkfifo((dir / "out" / "pipe").c_str(), 0644), 0);
    writertest::FifoReader reader(dir / "out" / "pipe");
    const Outcome piped = run("--video " + quoted(dir / "out" / "pipe") + arguments);
    const std::string bytes = reader.stop();
    EXPECT_EQ(piped.status, 0) << (piped.errorLines.empty() ? "" : piped.errorLines[0]);
    EXPECT_TRUE(fs::is_fifo(dir / "out" / "pipe")) << "the FIFO was replaced";
    std::ofstream(dir / "piped.mp4", std::ios::binary) << bytes;
    DecodedVideo fromPipe;
    ASSERT_TRUE(decodeVideo((dir / "piped.mp4").string(), fromPipe, error)) << error;
    ASSERT_EQ(fromPipe.pictures.size(), fromFile.pictures.size());
    for (std::size_t k = 0; k < fromFile.pictures.size(); ++k)
        EXPECT_TRUE(fromPipe.pictures[k].rgb == fromFile.pictures[k].rgb) << "picture " << k;
    EXPECT_NEAR(static_cast<double>(fromPipe.left.size()), static_cast<double>(fromFile.left.size()), 1024.0);

    // As /dev/null is, to time an export.
    if (!writertest::makeDevice(dir / "out" / "null", S_IFCHR, writertest::nullDevice()))
        GTEST_SKIP() << "FIFO checked; cannot make device nodes here (mknod: " << std::strerror(errno) << ")";
    const Outcome nulled = run("--video " + quoted(dir / "out" / "null") + arguments);
    EXPECT_EQ(nulled.status, 0) << (nulled.errorLines.empty() ? "" : nulled.errorLines[0]);
    EXPECT_TRUE(writertest::isCharacterDevice(dir / "out" / "null", writertest::nullDevice()))
        << "the device was replaced";
    EXPECT_EQ(writertest::Folder::namesIn(dir / "out"), (std::set<std::string>{"null", "pipe"}));
}

// A stop request that comes while the finished video takes its name is too
// late to stop anything: the video is there, and the program says so. The
// signal is sent by strace at the very system call that names the file.
TEST_F(Export, ASignalAtTheFinalRenameKeepsTheVideoAndSaysSo) {
    if (std::system("command -v strace > /dev/null") != 0) GTEST_SKIP() << "strace is not installed";
    fs::create_directories(dir / "out");
    const std::string calls = "link,linkat,rename,renameat,renameat2";
    const std::string traced = "MESA_SHADER_CACHE_DISABLE=true strace -f -qq -o " + quoted(dir / "trace.txt") +
                               " -e trace=" + calls + " -e inject=" + calls + ":signal=SIGTERM:when=1 " +
                               command("--video " + quoted(dir / "out" / "show.mp4") + " --to 1000 --size 64x48",
                                       dir / "show");
    const Outcome outcome = runTool(traced, dir / "stderr.txt");
    const std::vector<std::string> trace = fileLines(dir / "trace.txt");
    if (trace.empty()) GTEST_SKIP() << "strace could not trace here";
    // The signal came at the call that names the video, and was delivered.
    std::string first;
    bool delivered = false;
    for (const std::string& line : trace) {
        if (first.empty() && line.find("link") != std::string::npos) first = line;
        if (first.empty() && line.find("rename") != std::string::npos) first = line;
        delivered = delivered || line.find("--- SIGTERM") != std::string::npos;
    }
    EXPECT_NE(first.find("show.mp4"), std::string::npos) << "the signal came elsewhere: " << first;
    EXPECT_TRUE(delivered);
    EXPECT_EQ(outcome.status, 0);
    for (const std::string& line : outcome.errorLines)
        EXPECT_EQ(line.find("interrupted"), std::string::npos) << "the video is there, yet: " << line;
    DecodedVideo video;
    std::string error;
    ASSERT_TRUE(decodeVideo((dir / "out" / "show.mp4").string(), video, error)) << error;
    EXPECT_EQ(video.pictures.size(), 30u);
    EXPECT_EQ(writertest::Folder::namesIn(dir / "out"), std::set<std::string>{"show.mp4"});
}

// A frames folder that holds numbered frames of an earlier run is refused;
// with --force those frames, and only those, are removed first.
TEST_F(Export, FramesOfAnEarlierRunAreRemovedOnlyWithForce) {
    const fs::path frames = dir / "frames";
    const std::string size = " --size 32x24 --fps 30";
    ASSERT_EQ(run("--frames " + quoted(frames) + " --to 200" + size).status, 0);
    ASSERT_TRUE(fs::exists(frames / "000005.png"));
    for (const char* other : {"notes.txt", "1234567.png", "00001.png", "000001.png.txt"})
        std::ofstream(frames / other) << "kept";
    const std::set<std::string> earlier = writertest::Folder::namesIn(frames);

    const Outcome refused = run("--frames " + quoted(frames) + " --to 100" + size);
    EXPECT_EQ(refused.status, 1);
    ASSERT_EQ(refused.errorLines.size(), 1u);
    EXPECT_NE(refused.errorLines[0].find("--force"), std::string::npos) << refused.errorLines[0];
    EXPECT_EQ(writertest::Folder::namesIn(frames), earlier);

    // A name of ours that is not a frame stops it before anything is removed.
    fs::create_directory(frames / "000009.png");
    const Outcome notAFrame = run("--frames " + quoted(frames) + " --to 100 --force" + size);
    EXPECT_EQ(notAFrame.status, 1);
    EXPECT_EQ(notAFrame.errorLines.size(), 1u);
    fs::remove(frames / "000009.png");
    EXPECT_EQ(writertest::Folder::namesIn(frames), earlier);

    const Outcome forced = run("--frames " + quoted(frames) + " --to 100 --force" + size);
    EXPECT_EQ(forced.status, 0) << (forced.errorLines.empty() ? "" : forced.errorLines[0]);
    EXPECT_EQ(writertest::Folder::namesIn(frames),
              (std::set<std::string>{"000000.png", "000001.png", "000002.png", "notes.txt", "1234567.png",
                                     "00001.png", "000001.png.txt"}));
    EXPECT_EQ(slurp(frames / "notes.txt"), "kept");

    EXPECT_EQ(run("--video " + quoted(dir / "x.mp4") + " --force").status, 2) << "--force is for --frames";
}

// An output folder that cannot be made says why, as every writer does.
TEST_F(Export, AnOutputFolderThatCannotBeMadeSaysWhy) {
    std::ofstream(dir / "taken") << "a file";
    const struct {
        std::string arguments;
        fs::path folder;
    } cases[] = {
        {"--frames " + quoted(dir / "taken") + " --to 100", dir / "taken"},
        {"--frames " + quoted(dir / "taken" / "below") + " --to 100", dir / "taken" / "below"},
        {"--time 1000 --time 2000 --out " + quoted(dir / "taken"), dir / "taken"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome outcome = run(c.arguments + " --size 32x24");
        EXPECT_EQ(outcome.status, 1);
        ASSERT_EQ(outcome.errorLines.size(), 1u);
        const std::string said = "vrok-render: cannot make output directory " + c.folder.string() + ": ";
        EXPECT_EQ(outcome.errorLines[0].find(said), 0u) << outcome.errorLines[0];
        EXPECT_GT(outcome.errorLines[0].size(), said.size()) << "no reason given";
    }
    EXPECT_EQ(slurp(dir / "taken"), "a file");
}

}  // namespace

// Exports drawn by several workers, and pieces of an export put together:
// the same bytes for every number of workers, in stretches that start inside
// the night and the tunnel and run across cuts; pieces that join into the
// export's own sound and into pictures as close to the show as an export's;
// and pieces shared out by GNU parallel.
#include "tests/render/ToolRun.h"
#include "tests/render/VideoDecode.h"
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

int coresHere() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// 1, 2, 3 and the cores here, each once.
std::vector<int> workerCounts() {
    std::set<int> counts = {1, 2, 3, coresHere()};
    return {counts.begin(), counts.end()};
}

class Jobs : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / ("jobs-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(fs::exists(content / "ridazu.rar")) << "the show's content is built into " << content;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string render() const { return std::string("\"") + VROK_RENDER + "\" --dir \"" + content.string() + "\" "; }
    Outcome run(const std::string& arguments) const { return runTool(render() + arguments, dir / "stderr.txt"); }
    std::string quoted(const fs::path& path) const { return "\"" + path.string() + "\""; }
    // Says why a run failed.
    static std::string said(const Outcome& outcome) { return outcome.errorLines.empty() ? "" : outcome.errorLines[0]; }

    const fs::path content{VROK_RUN_DIR};
    fs::path dir;
};

// A video from inside the night, over the cut into the tunnel, through it
// and over the cut into the candy, in chunks of eight frames, so that the
// workers start afresh inside every one of them.
TEST_F(Jobs, AVideoIsTheSameForEveryNumberOfWorkers) {
    const std::string stretch = " --from 44000 --to 64000 --fps 5 --size 64x48";
    std::string first;
    for (const int jobs : workerCounts()) {
        SCOPED_TRACE(std::to_string(jobs) + " workers");
        const fs::path video = dir / ("show-" + std::to_string(jobs) + ".mp4");
        const Outcome outcome = run("--video " + quoted(video) + stretch + " --jobs " + std::to_string(jobs));
        ASSERT_EQ(outcome.status, 0) << said(outcome);
        const std::string bytes = slurp(video);
        if (first.empty()) first = bytes;
        EXPECT_TRUE(bytes == first) << "another file than one worker's";
    }
    DecodedVideo decoded;
    std::string error;
    ASSERT_TRUE(decodeVideo((dir / "show-1.mp4").string(), decoded, error)) << error;
    EXPECT_EQ(decoded.pictures.size(), 100u);
}

// Frames of a view too wide for the night's sky and the tunnel's walls to
// cover, from a stretch that starts inside the tunnel: a worker must draw
// again the frames whose colour stays, from the stretch's first on.
TEST_F(Jobs, FramesAreTheSameForEveryNumberOfWorkersWhereTheViewIsNotCovered) {
    const std::string stretch = " --from 55000 --to 64000 --fps 5 --size 400x4";
    std::vector<std::string> first;
    for (const int jobs : workerCounts()) {
        SCOPED_TRACE(std::to_string(jobs) + " workers");
        const fs::path frames = dir / ("frames-" + std::to_string(jobs));
        const Outcome outcome = run("--frames " + quoted(frames) + stretch + " --jobs " + std::to_string(jobs));
        ASSERT_EQ(outcome.status, 0) << said(outcome);
        std::vector<std::string> files;
        for (int n = 0; n < 45; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "%06d.png", n);
            files.push_back(slurp(frames / name));
        }
        EXPECT_FALSE(fs::exists(frames / "000045.png"));
        if (first.empty()) first = files;
        for (std::size_t n = 0; n < files.size(); ++n) EXPECT_TRUE(files[n] == first[n]) << "frame " << n;
    }
}

// Pictures large enough for x264 to encode several at a time (VideoCodecs.h):
// its threads give the same bytes whatever the workers' pace, at the size
// of a shared video too, where it codes eight at a time.
TEST_F(Jobs, TheEncodersThreadsGiveTheSameBytesEveryRun) {
    const struct {
        const char* size;
        const char* threads;
    } cases[] = {
        {"768x432", "threads=2 lookahead_threads=1 sliced_threads=0"},
        {"1920x1080", "threads=8 lookahead_threads=2 sliced_threads=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string stretch = std::string(" --from 17000 --to 18000 --fps 10 --size ") + c.size;
        const Outcome one = run("--video " + quoted(dir / "one.mp4") + stretch + " --jobs 1");
        ASSERT_EQ(one.status, 0) << said(one);
        const Outcome many = run("--video " + quoted(dir / "many.mp4") + stretch + " --jobs " +
                                 std::to_string(std::max(2, coresHere())));
        ASSERT_EQ(many.status, 0) << said(many);
        const std::string bytes = slurp(dir / "one.mp4");
        EXPECT_NE(bytes.find(c.threads), std::string::npos);
        EXPECT_TRUE(bytes == slurp(dir / "many.mp4"));
    }
}

// A worker that dies takes the export with it, in one line, leaving no file.
TEST_F(Jobs, AWorkerThatDiesEndsTheExportInOneLine) {
    fs::create_directories(dir / "out");
    const fs::path video = dir / "out" / "show.mp4";
    const std::string shell = "exec " + render() + "--video " + quoted(video) + " --size 320x240 --jobs 2 2> " +
                              quoted(dir / "stderr.txt");
    pid_t pid = 0;
    const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
    // Its workers are its children; one of them is killed once it draws.
    pid_t worker = 0;
    for (int tries = 0; tries < 300 && worker == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (const auto& entry : fs::directory_iterator("/proc")) {
            if (worker != 0) break;
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line) || line.find(')') == std::string::npos) continue;
            std::istringstream fields(line.substr(line.rfind(')') + 2));
            char state = 0;
            pid_t parent = 0;
            if (fields >> state >> parent && parent == pid) worker = std::atoi(entry.path().filename().c_str());
        }
    }
    ASSERT_NE(worker, 0) << "no worker seen";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(kill(worker, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::string> lines = fileLines(dir / "stderr.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("worker"), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::is_empty(dir / "out")) << "a file was left";
}

class Pieces : public Jobs {
protected:
    // The still of each frame n (frame n of 40000.. at 30 a second).
    std::vector<picture::Image> stillsOf(const std::vector<int>& frames) {
        std::string times;
        for (const int n : frames) times += " --time " + std::to_string(40000 + n * 1000 / 30);
        const Outcome outcome = run(times + " --out " + quoted(dir / "stills") + kSize);
        EXPECT_EQ(outcome.status, 0) << said(outcome);
        std::vector<picture::Image> images;
        for (const int n : frames) {
            char name[32];
            std::snprintf(name, sizeof name, "%06d.png", 40000 + n * 1000 / 30);
            picture::Image image;
            EXPECT_TRUE(picture::readPng((dir / "stills" / name).string(), image)) << name;
            images.push_back(image);
        }
        return images;
    }
    void makePieces(const std::vector<std::pair<int, int>>& stretches, const std::string& prefix) {
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            const Outcome outcome = run("--video " + quoted(dir / (prefix + std::to_string(i) + ".mp4")) + " --from " +
                                        std::to_string(stretches[i].first) + " --to " +
                                        std::to_string(stretches[i].second) + " --segment --jobs 2" + kSize);
            ASSERT_EQ(outcome.status, 0) << said(outcome);
        }
    }
    static constexpr const char* kSize = " --size 160x120";
};

TEST_F(Pieces, JoinedTheyAreTheExportOfTheirWholeStretch) {
    ASSERT_EQ(run("--video " + quoted(dir / "whole.mp4") + " --from 40000 --to 52000" + kSize).status, 0);
    makePieces({{40000, 45000}, {45000, 50000}, {50000, 52000}}, "piece");
    const std::string pieces = quoted(dir / "piece0.mp4") + " " + quoted(dir / "piece1.mp4") + " " +
                               quoted(dir / "piece2.mp4");
    for (const char* out : {"joined.mp4", "again.mp4"}) {
        const Outcome outcome = run("--join " + quoted(dir / out) + " " + pieces);
        ASSERT_EQ(outcome.status, 0) << said(outcome);
    }
    EXPECT_TRUE(slurp(dir / "joined.mp4") == slurp(dir / "again.mp4")) << "two joins of the same pieces differ";

    DecodedVideo whole, joined;
    std::string error;
    ASSERT_TRUE(decodeVideo((dir / "whole.mp4").string(), whole, error)) << error;
    ASSERT_TRUE(decodeVideo((dir / "joined.mp4").string(), joined, error)) << error;
    EXPECT_EQ(joined.fps, 30);
    ASSERT_EQ(joined.pictures.size(), 360u);
    EXPECT_TRUE(joined.left == whole.left) << "the sound is not the export's";
    EXPECT_EQ(joined.sampleRate, whole.sampleRate);
    // Frames at the ends of the pieces and inside them, against their stills:
    // as close as the export's own frames are, each within a decibel (the
    // encoder closes each piece on its own) and within a quarter on average.
    const std::vector<int> frames = {0, 1, 75, 149, 150, 151, 260, 299, 300, 301, 359};
    const std::vector<picture::Image> images = stillsOf(frames);
    ASSERT_EQ(images.size(), frames.size());
    double joinedSum = 0, wholeSum = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::size_t n = static_cast<std::size_t>(frames[i]);
        const double fromJoin = psnr(joined.pictures[n], images[i]), fromWhole = psnr(whole.pictures[n], images[i]);
        std::printf("frame %zu: %.2f dB joined, %.2f dB exported whole\n", n, fromJoin, fromWhole);
        EXPECT_GT(fromJoin, fromWhole - 1.0) << "frame " << n;
        joinedSum += fromJoin;
        wholeSum += fromWhole;
    }
    EXPECT_GT(joinedSum, wholeSum - 0.25 * static_cast<double>(frames.size()));
}

TEST_F(Pieces, PiecesThatDoNotMakeOneStretchAreRefused) {
    makePieces({{40000, 41000}, {41000, 42000}, {42000, 43000}, {41500, 42000}, {40000, 40010}, {40010, 41000}}, "p");
    ASSERT_EQ(run("--video " + quoted(dir / "other.mp4") + " --from 42000 --to 43000 --segment --size 96x72").status,
              0);
    ASSERT_EQ(run("--video " + quoted(dir / "plain.mp4") + " --from 42000 --to 43000" + kSize).status, 0);
    const auto piece = [&](const char* name) { return quoted(dir / name); };
    const struct {
        const char* what;
        std::string arguments;
    } cases[] = {
        {"a gap", piece("p0.mp4") + " " + piece("p2.mp4")},
        {"out of order", piece("p1.mp4") + " " + piece("p0.mp4")},
        {"an overlap", piece("p0.mp4") + " " + piece("p1.mp4") + " " + piece("p3.mp4")},
        {"a start between two frames", piece("p4.mp4") + " " + piece("p5.mp4")},
        {"another size", piece("p1.mp4") + " " + piece("other.mp4")},
        {"an export that is no piece", piece("p1.mp4") + " " + piece("plain.mp4")},
        {"a piece that is not there", piece("p0.mp4") + " " + piece("none.mp4")},
        {"a folder", piece("p0.mp4") + " " + quoted(dir)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = run("--join " + quoted(dir / "out.mp4") + " " + c.arguments);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.errorLines.size(), 1u) << said(outcome);
        EXPECT_FALSE(fs::exists(dir / "out.mp4"));
    }
    // Nor is a piece written over.
    const std::string before = slurp(dir / "p1.mp4");
    EXPECT_EQ(run("--join " + piece("p1.mp4") + " " + piece("p0.mp4") + " " + piece("p1.mp4")).status, 1);
    EXPECT_TRUE(slurp(dir / "p1.mp4") == before);
}

// What the README shows: GNU parallel making the pieces side by side, then
// one join. The pieces and the join are those of the same commands run one
// after the other.
TEST_F(Pieces, GnuParallelSharesThemOut) {
    ASSERT_EQ(std::system("command -v parallel > /dev/null"), 0) << "GNU parallel is not installed (install-deps.sh)";
    const std::string pieces = render() + "--video " + quoted(dir) + "/part-{#}.mp4 --from {1} --to {2}" +
                               " --segment --jobs 1" + kSize;
    const std::string shared = "parallel --will-cite --jobs 3 --colsep ' ' '" + pieces +
                               "' ::: '40000 41000' '41000 42500' '42500 43000' 2> " + quoted(dir / "stderr.txt");
    ASSERT_EQ(std::system(shared.c_str()), 0) << slurp(dir / "stderr.txt");
    makePieces({{40000, 41000}, {41000, 42500}, {42500, 43000}}, "alone-");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(slurp(dir / ("part-" + std::to_string(i + 1) + ".mp4")) ==
                    slurp(dir / ("alone-" + std::to_string(i) + ".mp4")))
            << "piece " << i;
    }
    const Outcome outcome = run("--join " + quoted(dir / "joined.mp4") + " " + quoted(dir / "part-1.mp4") + " " +
                                quoted(dir / "part-2.mp4") + " " + quoted(dir / "part-3.mp4"));
    ASSERT_EQ(outcome.status, 0) << said(outcome);
    DecodedVideo joined;
    std::string error;
    ASSERT_TRUE(decodeVideo((dir / "joined.mp4").string(), joined, error)) << error;
    EXPECT_EQ(joined.pictures.size(), 90u);
    EXPECT_NEAR(static_cast<double>(joined.left.size()) / joined.sampleRate, 3.0, 1024.0 / joined.sampleRate);
}

}  // namespace

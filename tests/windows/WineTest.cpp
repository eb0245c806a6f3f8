// The Windows build under Wine, on a display of its own: the settings dialog
// driven by real keys, the show's screenshot and log line, the download zip
// unpacked and played, and a frame drawn by the Windows build against the
// Linux renderer's at the same music time. Needs the Windows build (make windows), wine, Xvfb and xdotool; a
// test skips itself, visibly, when one is missing.
//
// Wine has no sound card here: an ALSA null device gives it one, whose
// clock may run fast, so nothing below depends on how fast the tune plays;
// except the one test that gives Wine a private PulseAudio null sink, which
// plays in real time, and checks the music clock against the wall clock.
#include "tests/support/ShellRun.h"
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kWinBuild = VROK_WIN_BUILD;
const fs::path kShowExe = kWinBuild / "run" / "vrok.exe";
const fs::path kProbeExe = kWinBuild / "vrok-frame-probe.exe";
const fs::path kClockProbeExe = kWinBuild / "vrok-clock-probe.exe";
const fs::path kPaceProbeExe = kWinBuild / "vrok-pace-probe.exe";
const std::string kDownload = std::string("vrok-") + VROK_VERSION + "-windows-x64";
const char kDialogCaption[] = "Ostrel's Tivali Pop";
const char kTitle[] = "Vrok Demosystem";

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

using shellrun::firstLine;
using shellrun::onPath;

template <typename Done>
bool waitFor(Done done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// What the tests need before they can run; empty when all is there.
std::string missing() {
    if (!fs::exists(kShowExe) || !fs::exists(kProbeExe) || !fs::exists(kClockProbeExe) || !fs::exists(kPaceProbeExe))
        return "no Windows build in " + kWinBuild.string() + " (make windows builds it)";
    for (const char* program : {"wine", "wineserver", "wineboot", "Xvfb", "xdotool"})
        if (!onPath(program)) return std::string(program) + " is not installed (make windows installs it)";
    return {};
}

// One private X display and one Wine prefix in the build tree for all the
// tests of this process, with ALSA's null device as the sound card.
class Wine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        problem_ = missing();
        if (!problem_.empty()) return;
        home_ = fs::path(::testing::TempDir()) / ("vrok-wine-" + std::to_string(getpid()));
        fs::create_directories(home_);
        std::ofstream(home_ / ".asoundrc") << "pcm.!default { type null }\n";
        setenv("HOME", home_.c_str(), 1);
        setenv("WINEPREFIX", (kWinBuild / "wineprefix").c_str(), 1);
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);  // no Mono or Gecko prompts
        setenv("WINEDEBUG", "-all", 1);
        // A wineserver left from a run without a display breaks windowed runs.
        std::system("wineserver -k >/dev/null 2>&1");
        const fs::path displayFile = home_ / "display";
        const std::string xvfb = "Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" + quoted(displayFile) +
                                 " >/dev/null 2>&1 & echo $!";
        xvfbPid_ = firstLine(xvfb);
        std::string display;
        waitFor(
            [&] {
                display = firstLine("cat " + quoted(displayFile));
                return !display.empty();
            },
            20s);
        if (display.empty()) {
            problem_ = "Xvfb did not start";
            return;
        }
        setenv("DISPLAY", (":" + display).c_str(), 1);
        if (std::system("wineboot -i >/dev/null 2>&1") != 0) {
            problem_ = "wineboot could not make the Wine prefix";
            return;
        }
        // ALSA, and so the null device above, even where a sound server runs.
        if (!setAudioDriver("alsa")) problem_ = "wine reg could not choose the audio driver";
    }

    // Wine's audio driver for this prefix; "" leaves it without a sound card.
    static bool setAudioDriver(const std::string& driver) {
        return std::system(
                   ("wine reg add 'HKCU\\Software\\Wine\\Drivers' /v Audio /d '" + driver + "' /f >/dev/null 2>&1")
                       .c_str()) == 0;
    }

    static void TearDownTestSuite() {
        std::system("wineserver -k >/dev/null 2>&1");
        if (!xvfbPid_.empty()) std::system(("kill " + xvfbPid_ + " 2>/dev/null").c_str());
        if (!home_.empty()) fs::remove_all(home_);
    }

    void SetUp() override {
        if (!problem_.empty()) GTEST_SKIP() << problem_;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work_ = home_ / info->name();
        fs::remove_all(work_);
        fs::create_directories(work_);
    }

    void TearDown() override {
        if (!problem_.empty()) return;
        if (!exitCode().has_value()) std::system("wineserver -k >/dev/null 2>&1");  // a show still running
        waitFor([&] { return exitCode().has_value(); }, 10s);
    }

    // Starts the show from a working directory of its own; the data comes
    // from the program's folder unless the working directory holds it.
    void startShow(const fs::path& exe = kShowExe) {
        const std::string command = "cd " + quoted(work_) + " && (wine " + quoted(exe) +
                                    " >/dev/null 2>&1; echo $? > exit.part && mv exit.part exit) &";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // Starts the show and answers its settings dialog with `key`.
    void startAndAnswerDialog(const char* key, const fs::path& exe = kShowExe) {
        startShow(exe);
        const std::string dialog = window("Ostrel.s Tivali Pop");
        ASSERT_FALSE(dialog.empty()) << "no dialog with the caption " << kDialogCaption;
        press(dialog, key);
    }

    // Start-up has ended with a message box captioned "error"; answered, the
    // program ends with 0 and log.txt stays empty.
    void expectErrorBoxThenTheEnd() {
        const std::string box = window("error");
        ASSERT_FALSE(box.empty()) << "no message box with the caption error";
        press(box, "Return");
        EXPECT_EQ(waitForExit(), 0);
        EXPECT_EQ(fs::file_size(work_ / "log.txt"), 0u);
    }

    std::optional<int> exitCode() const {
        const std::string text = slurp(work_ / "exit");
        if (text.empty()) return std::nullopt;
        return std::atoi(text.c_str());
    }

    int waitForExit() {
        waitFor([&] { return exitCode().has_value(); }, 120s);
        return exitCode().value_or(-1);
    }

    // The id of the window with exactly this title, waiting for it to appear.
    static std::string window(const std::string& title) {
        return firstLine("timeout 90 xdotool search --sync --onlyvisible --name '^" + title +
                         "$' 2>/dev/null | head -n 1");
    }

    void screenshotThenEscape(const std::string& show);

    static void press(const std::string& window, const char* key) {
        const std::string command = "xdotool windowfocus --sync " + window + " key " + key + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << key;
    }

    static inline std::string problem_;
    static inline fs::path home_;
    static inline std::string xvfbPid_;
    fs::path work_;
};

TEST_F(Wine, EscapeInTheDialogLeavesWithAnEmptyLogAndNoWindow) {
    ASSERT_NO_FATAL_FAILURE(startAndAnswerDialog("Escape"));
    EXPECT_EQ(waitForExit(), 0);
    ASSERT_TRUE(fs::exists(work_ / "log.txt"));
    EXPECT_EQ(fs::file_size(work_ / "log.txt"), 0u);
    EXPECT_TRUE(firstLine(std::string("xdotool search --name '^") + kTitle + "$'").empty());
}

// Enter takes the dialog's defaults: 640x480 fullscreen at 32 bpp. Xvfb
// refuses the mode change, and the show goes on in its window; Alt+Enter
// twice toggles out and back with the same context and textures.
TEST_F(Wine, EnterStartsTheShowSpaceWritesAScreenshotEscapeWritesTheLogLine) {
    ASSERT_NO_FATAL_FAILURE(startAndAnswerDialog("Return"));
    const std::string show = window(kTitle);
    ASSERT_FALSE(show.empty()) << "no show window";
    press(show, "alt+Return");
    press(show, "alt+Return");
    ASSERT_NO_FATAL_FAILURE(screenshotThenEscape(show));
}

// The download as a user gets it: unpacked, it is one folder holding the
// show, its data, a README.txt and the LICENSE (with Windows line ends),
// and the show in it plays from another working directory.
TEST_F(Wine, TheDownloadZipUnpacksIntoAFolderThatPlays) {
    const fs::path zip = kWinBuild / (kDownload + ".zip");
    if (!fs::exists(zip)) GTEST_SKIP() << "no " << zip << " (make windows makes it)";
    if (!onPath("unzip")) GTEST_SKIP() << "unzip is not installed (make windows installs it)";
    const fs::path unpacked = work_ / "unpacked";
    ASSERT_EQ(std::system(("unzip -q " + quoted(zip) + " -d " + quoted(unpacked)).c_str()), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(unpacked))
        names.push_back(fs::relative(entry.path(), unpacked).string());
    std::sort(names.begin(), names.end());
    const std::string folder = kDownload + "/";
    EXPECT_EQ(names, (std::vector<std::string>{kDownload, folder + "LICENSE", folder + "README.txt",
                                               folder + "ridazu.rar", folder + "vrok.exe", folder + "zavora.xm"}));
    const std::string readme = slurp(unpacked / kDownload / "README.txt");
    EXPECT_NE(readme.find(std::string("Vrok Demosystem ") + VROK_VERSION + " for Windows (64-bit)\r\n"),
              std::string::npos);
    const auto lineEnds = std::count(readme.begin(), readme.end(), '\n');
    EXPECT_GT(lineEnds, 10);
    EXPECT_EQ(std::count(readme.begin(), readme.end(), '\r'), lineEnds) << "README.txt has Unix line ends";
    EXPECT_EQ(slurp(unpacked / kDownload / "ridazu.rar"), slurp(kWinBuild / "run" / "ridazu.rar"));

    ASSERT_NO_FATAL_FAILURE(startAndAnswerDialog("Return", unpacked / kDownload / "vrok.exe"));
    const std::string show = window(kTitle);
    ASSERT_FALSE(show.empty()) << "no show window";
    ASSERT_NO_FATAL_FAILURE(screenshotThenEscape(show));
}

// Shared by the tests that play the show: Space writes a 640x480 screenshot
// that is not black, and Escape ends the show with the log line.
void Wine::screenshotThenEscape(const std::string& show) {
    press(show, "space");
    const fs::path shot = work_ / "Vrok Demosystem00.raw";
    EXPECT_TRUE(waitFor([&] { return fs::exists(shot) && fs::file_size(shot) == 640u * 480u * 3u; }, 90s))
        << "no 640x480 screenshot";
    long long brightness = 0;
    for (const char byte : slurp(shot)) brightness += static_cast<unsigned char>(byte);
    EXPECT_GT(brightness / (640 * 480 * 3), 5) << "the screenshot is black";
    press(show, "Escape");
    EXPECT_EQ(waitForExit(), 0);
    const std::string line = slurp(work_ / "log.txt");
    EXPECT_TRUE(std::regex_match(line, std::regex(R"([0-9]+ = [0-9]+\.[0-9]{6} secondes)"))) << line;
}

// Without a sound card the tune cannot start: the music message box, and
// the program ends when it is answered, with log.txt empty.
TEST_F(Wine, WithoutASoundCardTheShowSaysSoAndEnds) {
    ASSERT_TRUE(setAudioDriver(""));
    struct Restore {
        ~Restore() { setAudioDriver("alsa"); }
    } restore;
    ASSERT_NO_FATAL_FAILURE(startAndAnswerDialog("Return"));
    expectErrorBoxThenTheEnd();  // "Problem Initializing Music"
}

// A damaged archive in the working directory is read before the one beside
// the program: the first member it cannot give ends start-up with the
// archive message, and the program ends when it is answered.
TEST_F(Wine, ADamagedArchiveEndsStartUpWithItsMessage) {
    const std::string archive = slurp(kWinBuild / "run" / "ridazu.rar");
    ASSERT_GT(archive.size(), 100000u);
    std::ofstream(work_ / "ridazu.rar", std::ios::binary).write(archive.data(), 100000);  // cut short
    ASSERT_NO_FATAL_FAILURE(startAndAnswerDialog("Return"));
    expectErrorBoxThenTheEnd();  // "missing or damaged: ..."
}

// The frame at a music time drawn through the Windows build equals the Linux
// renderer's within the tolerance of the golden frames: planets with their
// environment maps, the tunnel with its blending and credits, the greetings.
// None of these times falls in a flash.
TEST_F(Wine, AFrameMatchesTheLinuxRenderersAtTheSameMusicTime) {
    constexpr int kWidth = 640, kHeight = 480;
    constexpr int kTolerance = 8;            // per channel
    constexpr double kAllowedShare = 0.005;  // of the pixels, over the tolerance
    for (const std::uint32_t t : {20000u, 57000u, 100000u}) {
        SCOPED_TRACE("at " + std::to_string(t) + " ms");
        // Run beside the show's data; the frame lands there too.
        const std::string raw = "probe-" + std::to_string(getpid()) + "-" + std::to_string(t) + ".raw";
        const std::string probe = "cd " + quoted(kWinBuild / "run") + " && wine " + quoted(kProbeExe) + " " +
                                  std::to_string(t) + " " + raw + " 2>/dev/null";
        ASSERT_EQ(std::system(probe.c_str()), 0);
        const std::string windows = slurp(kWinBuild / "run" / raw);
        fs::remove(kWinBuild / "run" / raw);
        const fs::path png = work_ / ("linux-" + std::to_string(t) + ".png");
        const std::string render = "cd " + quoted(VROK_RUN_DIR) + " && " + quoted(VROK_RENDER) + " --time " +
                                   std::to_string(t) + " --size 640x480 --out " + quoted(png);
        ASSERT_EQ(std::system(render.c_str()), 0);
        picture::Image linux;
        ASSERT_TRUE(picture::readPng(png.string(), linux));
        ASSERT_EQ(windows.size(), static_cast<std::size_t>(kWidth) * kHeight * 3);
        ASSERT_EQ(linux.width, kWidth);
        ASSERT_EQ(linux.height, kHeight);
        int over = 0;
        int unlikeTheCorner = 0;  // a frame of one plain colour proves little
        for (int y = 0; y < kHeight; ++y) {
            // The probe's rows run bottom first, as a screenshot's do.
            const auto* row = reinterpret_cast<const std::uint8_t*>(windows.data()) +
                              static_cast<std::size_t>(kHeight - 1 - y) * kWidth * 3;
            for (int x = 0; x < kWidth; ++x) {
                int largest = 0;
                int fromCorner = 0;
                for (int c = 0; c < 3; ++c) {
                    largest = std::max(largest, std::abs(row[x * 3 + c] - linux.pixel(x, y)[c]));
                    fromCorner = std::max(fromCorner, std::abs(row[x * 3 + c] - linux.pixel(0, 0)[c]));
                }
                over += largest > kTolerance;
                unlikeTheCorner += fromCorner > kTolerance;
            }
        }
        EXPECT_GT(unlikeTheCorner, kWidth * kHeight / 10) << "the Windows frame is one plain colour";
        EXPECT_LE(over, kAllowedShare * kWidth * kHeight) << over << " pixels differ by more than " << kTolerance;
    }
}

// Through waveOut into the null device: the clock starts and never goes
// back (how fast it runs is the null device's business).
TEST_F(Wine, TheMusicClockStartsAndNeverGoesBack) {
    const std::string command = "cd " + quoted(kWinBuild / "run") + " && wine " + quoted(kClockProbeExe) + " 3";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// A PulseAudio daemon of our own with one null sink, which plays in real
// time: it runs in a fresh runtime folder (short, for the socket's name),
// loads nothing but the sink and its socket, talks to no system daemon or
// D-Bus, and ends by itself once no client has been connected for a while.
// The destructor ends it by its id and removes the folder.
class NullSink {
public:
    NullSink() {
        char folder[] = "/tmp/vrok-pulse-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        folder_ = folder;
        std::ofstream(folder_ / "client.conf") << "autospawn = no\n";
        const std::string command =
            "env -u DISPLAY XDG_RUNTIME_DIR=" + quoted(folder_) + " HOME=" + quoted(folder_) +
            " DBUS_SESSION_BUS_ADDRESS=unix:path=" + quoted(folder_ / "no-bus") +
            " pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=30 --log-target=file:" +
            quoted(folder_ / "log") +
            " --load='module-null-sink sink_name=vrok_null' --load='module-native-protocol-unix auth-anonymous=1'"
            " >/dev/null 2>&1 & echo $!";
        pid_ = firstLine(command);
        waitFor([&] { return fs::exists(socket()); }, 20s);
    }
    ~NullSink() {
        if (running()) {
            std::system(("kill " + pid_ + " 2>/dev/null").c_str());
            waitFor([&] { return !running(); }, 10s);
        }
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    bool ready() const { return running() && fs::exists(socket()); }
    std::string log() const { return folder_.empty() ? "no folder for it" : slurp(folder_ / "log"); }
    // What a client needs to play into this daemon and no other. Wine's
    // driver asks the server for a buffer of a few 10 ms periods, which its
    // timer thread must top up in time: on a busy machine a late wake-up
    // is a gap in the sound. 300 ms of buffer ride over most of those, as
    // the longer buffers of a desktop's sound server do.
    std::string clientEnvironment() const {
        return "PULSE_SERVER=unix:" + quoted(socket()) + " PULSE_CLIENTCONFIG=" + quoted(folder_ / "client.conf") +
               " PULSE_LATENCY_MSEC=300";
    }

private:
    fs::path socket() const { return folder_ / "pulse" / "native"; }
    // Ours while the id still names a pulseaudio process that has not ended.
    bool running() const {
        if (pid_.empty()) return false;
        const std::string stat = slurp("/proc/" + pid_ + "/stat");  // "ID (NAME) STATE ..."
        return stat.find(" (pulseaudio) ") != std::string::npos && stat.find(") Z ") == std::string::npos;
    }

    fs::path folder_;
    std::string pid_;
};

// What one run of the pace probe reported: its figures, and the underruns
// Wine's PulseAudio driver logged while the stretch was measured.
struct PaceRun {
    bool parsed = false;
    long passes = 0;
    double musicMs = 0, wallMs = 0, lagLeast = 0, lagMost = 0;
    int underflows = 0;
};

PaceRun readPaceRun(const std::string& log) {
    PaceRun run;
    std::istringstream lines(log);
    std::string line;
    bool inStretch = false;
    while (std::getline(lines, line)) {
        if (line == "stretch" || line == "stretch\r") {
            inStretch = true;
        } else if (inStretch && line.find("Underflow") != std::string::npos) {
            ++run.underflows;
        } else if (std::sscanf(line.c_str(), "passes %ld music %lf wall %lf lag-least %lf lag-most %lf", &run.passes,
                               &run.musicMs, &run.wallMs, &run.lagLeast, &run.lagMost) == 5) {
            run.parsed = inStretch;
            break;
        }
    }
    return run;
}

// Through waveOut into a sink that plays in real time, with the show drawing
// its frames: over ten seconds of the show the music clock keeps to the
// wall clock within 50 ms. Under Wine a busy machine can hold the sound up:
// a driver thread that wakes late holds the reported position back for a
// while, or leaves a gap after which the music stays behind, as it should,
// since the clock is what was heard. So the best of five runs counts. A
// clock that runs fast fails at once (a late thread only holds the music
// back); one that runs slow ends every run behind the wall clock, and fails
// too. A run that strayed on the way but ended in step kept the pace over
// the ten seconds: that passes, with the figures of each run printed.
TEST_F(Wine, TheMusicClockKeepsToTheWallClockThroughASinkThatPlaysInRealTime) {
    if (!onPath("pulseaudio")) GTEST_SKIP() << "pulseaudio is not installed (make windows installs it)";
    constexpr double kTolerance = 50;  // ms
    constexpr int kRuns = 5;
    ASSERT_TRUE(setAudioDriver("pulse"));
    struct Restore {
        ~Restore() { setAudioDriver("alsa"); }
    } restore;
    std::vector<double> shortfalls;
    std::string runs;
    for (int attempt = 1; attempt <= kRuns; ++attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt));
        NullSink sink;
        ASSERT_TRUE(sink.ready()) << "the PulseAudio daemon did not start:\n" << sink.log();
        const fs::path output = work_ / ("pace-" + std::to_string(attempt) + ".log");
        // Wine's warnings of its PulseAudio driver name each underrun.
        const std::string command = "cd " + quoted(kWinBuild / "run") + " && " + sink.clientEnvironment() +
                                    " WINEDEBUG=-all,warn+pulse timeout 300 wine " + quoted(kPaceProbeExe) + " 10 >" +
                                    quoted(output) + " 2>&1";
        const int status = std::system(command.c_str());
        const std::string log = slurp(output);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        const PaceRun run = readPaceRun(log);
        ASSERT_TRUE(run.parsed) << log;
        char figures[160];
        std::snprintf(figures, sizeof figures,
                      "music %.0f ms in %.0f ms of wall time, lags %.0f to %.0f ms, %ld passes, %d underruns",
                      run.musicMs, run.wallMs, run.lagLeast, run.lagMost, run.passes, run.underflows);
        std::printf("[   pace   ] %s\n", figures);
        ASSERT_LE(run.musicMs - run.wallMs, kTolerance) << "the music clock ran fast: " << figures;
        if (run.lagLeast >= -kTolerance && run.lagMost <= kTolerance) return;
        shortfalls.push_back(run.wallMs - run.musicMs);
        runs += std::string("\n  ") + figures;
    }
    const double least = *std::min_element(shortfalls.begin(), shortfalls.end());
    ASSERT_LE(least, kTolerance) << "the music clock ended every run behind the wall clock, by " << least
                                 << " ms at the least: it runs slow, or this machine is too busy for Wine to play "
                                    "in real time:"
                                 << runs;
    std::printf("[   pace   ] every run strayed on the way (Wine's sound held up on a busy machine), and one ended "
                "in step:%s\n",
                runs.c_str());
}

}  // namespace

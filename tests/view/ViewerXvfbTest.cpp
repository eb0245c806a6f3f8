// vrok-view driven as a person drives it: started under the X server the
// tests run in, real key presses and clicks sent with xdotool, the pictures
// it writes with P compared with vrok-render's stills. Also prints how much
// processor time it takes while paused (a figure, not a check).
#include "tools/render/Png.h"

#include <gtest/gtest.h>

#include <iterator>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

bool onPath(const char* program) { return output(std::string("command -v ") + program).size() > 0; }

// Waits for `path` to appear, complete (a bound for a stuck viewer, not a measure).
bool appears(const fs::path& path) {
    for (int i = 0; i < 600; ++i) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Mean absolute difference per channel: GLX under Xvfb and the renderer's
// EGL may round a few pixels differently.
double difference(const picture::Image& a, const picture::Image& b) {
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 255;
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / static_cast<double>(a.rgb.size());
}

std::uint64_t cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(all.substr(close + 2));
    std::string field;
    std::uint64_t utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return utime + stime;
}

class ViewerUnderX : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (the tests run under xvfb-run)";
        if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
        folder_ = fs::path(::testing::TempDir()) / ("viewer-x-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        for (const char* name : {"ridazu.rar", "zavora.xm"}) fs::copy_file(fs::path(VROK_RUN_DIR) / name, folder_ / name);
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    void start(const std::string& arguments) {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder_.c_str()) != 0) _exit(127);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::string command = std::string("exec '") + VROK_VIEW + "' " + arguments;
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        window_ = output("timeout 60 xdotool search --sync --onlyvisible --pid " + std::to_string(pid_) + " | head -n 1");
    }
    void keys(const std::string& names) {
        // Real key events go to the focused window (SDL ignores those sent to a window).
        ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window_ + " key --delay 50 " + names).c_str()), 0);
    }
    void click(int x, int y) {
        ASSERT_EQ(std::system(("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
                               " click 1").c_str()),
                  0);
    }
    picture::Image written(const std::string& name) {
        picture::Image image;
        EXPECT_TRUE(appears(folder_ / name)) << name << " was not written";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(picture::readPng((folder_ / name).string(), image)) << name;
        return image;
    }
    // vrok-render's still at `t` from the show's files in `from` (the built ones by default).
    picture::Image rendered(std::uint32_t t, const fs::path& from = VROK_RUN_DIR) {
        const fs::path out = folder_ / ("still-" + std::to_string(t) + ".png");
        const std::string command = std::string("cd '") + from.string() + "' && '" + VROK_RENDER + "' --time " +
                                    std::to_string(t) + " --size 320x240 --out '" + out.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        picture::Image image;
        EXPECT_TRUE(picture::readPng(out.string(), image));
        return image;
    }

    // Waits for the viewer to answer keys: keys that come while the show is
    // still being built go to the show, so P again until a picture comes.
    void waitForTheViewer(const std::string& firstPicture) {
        for (int tries = 0; tries < 60 && !fs::exists(folder_ / firstPicture); ++tries) {
            keys("p");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    int vrokAssets(const std::string& arguments) {
        return std::system(("cd '" + folder_.string() + "' && '" + VROK_ASSETS + "' " + arguments + " >/dev/null").c_str());
    }

    fs::path folder_;
    pid_t pid_ = -1;
    std::string window_;
};

TEST_F(ViewerUnderX, KeysAndClicksMoveThePictureReloadShowsAChangeAndPausedItIdles) {
    start("--from 3500 --paused --size 320x240");
    ASSERT_FALSE(window_.empty()) << "no viewer window appeared";

    waitForTheViewer("vrok-00-03.500.png");
    EXPECT_LT(difference(written("vrok-00-03.500.png"), rendered(3500)), 1.0) << "P writes the frame shown";
    keys("Next p");
    EXPECT_LT(difference(written("vrok-00-07.683.png"), rendered(7683)), 1.0) << "Page Down lands after the flash";
    click(160, 232);  // the timeline's middle
    keys("p");
    EXPECT_LT(difference(written("vrok-01-01.000.png"), rendered(61000)), 1.0) << "a click goes to its time";

    // Paused: the processor time over two seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::uint64_t before = cpuTicks(pid_);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::uint64_t ticks = cpuTicks(pid_) - before;
    const double percent = 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / 2.0;
    std::printf("vrok-view paused: %.1f %% of a core\n", percent);
    RecordProperty("paused_cpu_percent", std::to_string(percent));

    // A damaged archive put in place: R reloads, the old content stays.
    {
        std::ofstream damaged(folder_ / "ridazu.rar", std::ios::binary | std::ios::trunc);
        damaged << "this is no archive";
    }
    keys("Home r p");
    EXPECT_LT(difference(written("vrok-00-00.000.png"), rendered(0)), 1.0) << "the old content stays";

    keys("Escape");
    int status = -1;
    ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ViewerUnderX, OneKeyLandsOnTheCandyCutAndRowsAndPlacesAreKeysAway) {
    start("--from 3500 --paused --size 320x240");
    ASSERT_FALSE(window_.empty()) << "no viewer window appeared";
    waitForTheViewer("vrok-00-03.500.png");
    // The candy's cut in one press (5: the fifth scene's first frame).
    keys("5 p");
    const picture::Image candy = written("vrok-01-03.000.png"), still = rendered(63000);
    EXPECT_TRUE(candy.rgb == still.rgb) << "5 lands on the candy's cut, drawn as vrok-render --time 63000 draws it "
                                        << "(mean difference " << difference(candy, still) << ")";
    // The next row, then a place in the tune typed: order 13 starts at 86999.73 ms.
    keys("Down p");
    EXPECT_LT(difference(written("vrok-01-03.125.png"), rendered(63125)), 1.0) << "Down lands on the next row";
    keys("g 1 3 shift+semicolon 0 Return p");
    EXPECT_LT(difference(written("vrok-01-27.000.png"), rendered(87000)), 1.0) << "G 13:0 lands on order 13";
    // A marker dropped and named is kept in the working folder.
    keys("m c a n d y Return");
    for (int tries = 0; tries < 40 && !fs::exists(folder_ / "vrok-view.marks"); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream marks(folder_ / "vrok-view.marks");
    const std::string text((std::istreambuf_iterator<char>(marks)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\n87000 candy\n"), std::string::npos) << text;

    // One picture of the show changed with our tools and any editor (here
    // the test turns it into its negative): the viewer shows it at once.
    ASSERT_EQ(vrokAssets("extract ridazu.rar texture_titre.raw -o edit"), 0);
    ASSERT_EQ(vrokAssets("raw2png edit/texture_titre.raw 512 3 edit/titre.png"), 0);
    picture::Image picture;
    ASSERT_TRUE(picture::readPng((folder_ / "edit/titre.png").string(), picture));
    for (std::uint8_t& byte : picture.rgb) byte = static_cast<std::uint8_t>(255 - byte);
    ASSERT_TRUE(picture::writePng((folder_ / "edit/titre.png").string(), picture));
    ASSERT_EQ(vrokAssets("replace ridazu.rar texture_titre.raw edit/titre.png"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the viewer looks every 250 ms
    keys("1 p");
    const picture::Image changed = written("vrok-00-00.000.png");
    EXPECT_LT(difference(changed, rendered(0, folder_)), 1.0) << "the replaced picture shows";
    EXPECT_GT(difference(changed, rendered(0)), 10.0) << "and it is not the old one";
}

}  // namespace

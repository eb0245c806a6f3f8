// The show itself (build/vrok) on an X display of its own, a private Xvfb,
// driven with real keys by xdotool: SIGTERM ends it in order wherever it
// waits for the user, in the settings dialog and in a message box (exit
// status 0, log.txt empty, no window and no process left behind).
#include "tests/support/ShellRun.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

extern char** environ;

namespace {

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

using shellrun::firstLine;
using shellrun::onPath;

class ShowUnderX : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* program : {"Xvfb", "xdotool"})
            if (!onPath(program)) problem_ = std::string(program) + " is not installed (make deps installs it)";
        if (!problem_.empty()) return;
        folder_ = fs::path(::testing::TempDir()) / ("vrok-signal-x-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        const fs::path displayFile = folder_ / "display";
        xvfbPid_ = firstLine("Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>" + quoted(displayFile) +
                             " >/dev/null 2>&1 & echo $!");
        for (int i = 0; i < 200 && display_.empty(); ++i) {
            std::this_thread::sleep_for(100ms);
            display_ = firstLine("cat " + quoted(displayFile));
        }
        if (display_.empty()) problem_ = "Xvfb did not start";
    }

    static void TearDownTestSuite() {
        if (!xvfbPid_.empty()) std::system(("kill " + xvfbPid_ + " 2>/dev/null").c_str());
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    void SetUp() override {
        if (!problem_.empty()) GTEST_SKIP() << problem_;
        work_ = folder_ / "work";
        fs::remove_all(work_);
        fs::create_directories(work_);
        for (const char* name : {"ridazu.rar", "zavora.xm"}) fs::copy_file(fs::path(VROK_RUN_DIR) / name, work_ / name);
    }

    void TearDown() override {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts the show in the working folder, in a process group of its own,
    // on the private display with sound into nothing.
    void start() {
        std::vector<std::string> variables = {"DISPLAY=:" + display_, "SDL_AUDIODRIVER=dummy",
                                              "HOME=" + folder_.string()};
        for (char** v = environ; *v != nullptr; ++v) {
            const std::string entry = *v;
            for (const char* dropped :
                 {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=", "SDL_VIDEODRIVER=", "HOME="})
                if (entry.rfind(dropped, 0) == 0) goto next;
            variables.push_back(entry);
        next:;
        }
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string shell = "cd " + quoted(work_) + " && exec " + quoted(VROK_SHOW) + " 2>/dev/null";
        const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        ASSERT_EQ(posix_spawn(&pid_, "/bin/sh", nullptr, &attributes, const_cast<char* const*>(argv), envp.data()), 0);
        posix_spawnattr_destroy(&attributes);
    }

    // The window with exactly this title on the private display, waiting
    // for it to appear; "" when none does.
    std::string window(const std::string& title) const {
        return firstLine("DISPLAY=:" + display_ + " timeout 60 xdotool search --sync --onlyvisible --name '^" + title +
                         "$' 2>/dev/null | head -n 1");
    }
    bool anyWindow(const std::string& title) const {
        return !firstLine("DISPLAY=:" + display_ + " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null")
                    .empty();
    }

    void press(const std::string& window, const char* key) const {
        const std::string command =
            "DISPLAY=:" + display_ + " xdotool windowfocus --sync " + window + " key " + key + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << key;
    }

    // Waits up to `limit` for the show to end; its status, or -1 when it
    // did not end (it is then killed) or died by a signal.
    int waitForEnd(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "still running " << limit.count() << " s after SIGTERM";
                return -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        // Nothing of its process group may live on (a box's own process).
        const bool groupLeft = kill(-pid_, 0) == 0 || errno != ESRCH;
        EXPECT_FALSE(groupLeft) << "a process of the show outlived it";
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static inline std::string problem_;
    static inline fs::path folder_;
    static inline std::string xvfbPid_;
    static inline std::string display_;
    fs::path work_;
    pid_t pid_ = 0;
};

TEST_F(ShowUnderX, SigtermEndsTheShowInOrderWhereverItWaitsForTheUser) {
    const struct {
        const char* where;
        std::function<void(const fs::path&)> spoil;
        const char* answerDialogWith;  // null: SIGTERM in the dialog itself
        const char* waitsIn;           // the title of the window it then waits in
    } cases[] = {
        {"the settings dialog", nullptr, nullptr, "Ostrel.s Tivali Pop"},
        {"the message box of a missing tune", [](const fs::path& d) { fs::remove(d / "zavora.xm"); }, "Return",
         "error"},
        {"the message box of a damaged archive", [](const fs::path& d) { fs::resize_file(d / "ridazu.rar", 100000); },
         "Return", "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        SetUp();
        if (c.spoil) c.spoil(work_);
        ASSERT_NO_FATAL_FAILURE(start());
        if (c.answerDialogWith != nullptr) {
            const std::string dialog = window("Ostrel.s Tivali Pop");
            ASSERT_FALSE(dialog.empty()) << "no settings dialog";
            ASSERT_NO_FATAL_FAILURE(press(dialog, c.answerDialogWith));
        }
        EXPECT_FALSE(window(c.waitsIn).empty()) << "no window titled " << c.waitsIn;
        kill(pid_, SIGTERM);
        EXPECT_EQ(waitForEnd(10s), 0) << "not ended in order by SIGTERM";
        EXPECT_TRUE(fs::exists(work_ / "log.txt"));
        EXPECT_EQ(fs::file_size(work_ / "log.txt"), 0u) << "no timing line for a show that never ran";
        EXPECT_FALSE(anyWindow(c.waitsIn)) << "its window stayed on the screen";
    }
}

}  // namespace

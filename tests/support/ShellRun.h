// Running a command line from a test with a deadline: /bin/sh runs it in a
// process group of its own, so that a run that hangs (a program waiting on
// a FIFO, say) is ended together with everything it started, and the test
// fails saying so instead of waiting for the test runner's timeout.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

extern char** environ;

namespace shellrun {

// The status of a run that was ended by its deadline, as `timeout -s KILL` gives.
inline constexpr int kHungStatus = 137;

// The exit code of `line`, -1 when it died by a signal, kHungStatus (and a
// failure of the running test) when it was still running after `seconds`.
inline int run(const std::string& line, unsigned seconds) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot run /bin/sh";
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto pause = std::chrono::milliseconds(1);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "still running after " << seconds << " s (a hang), ended: " << line;
            return kHungStatus;
        }
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(20)) pause *= 2;
    }
    // What the command left running in its group goes with it.
    kill(-pid, SIGKILL);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first line a shell command prints, without its line end, or "" when
// the command fails.
inline std::string firstLine(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    char line[256] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

inline bool onPath(const char* program) { return !firstLine(std::string("command -v ") + program).empty(); }

}  // namespace shellrun

// Files that are not regular files, made in a test's own temporary folder
// (never the machine's /dev), for the readers of data files to refuse, and a
// guard that turns a reader that hangs on one into a failed test.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace specialfiles {

// A FIFO at `path` with no writer: a blocking open of it waits for ever.
inline bool makeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

// A character device that reads as endless zeros (Linux's 1, 5). False
// where the process may not make devices (not root, or a container that
// forbids it): callers skip visibly then.
inline bool makeZeroDevice(const std::string& path) { return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0; }

// A regular file of `size` bytes that starts with `head` and is a hole after
// it: it takes no room on the disk.
inline bool makeSparseFile(const std::string& path, std::uint64_t size, const std::string& head = {}) {
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << head;
        if (!file) return false;
    }
    return truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

// While one exists, a test that has not got past a point within `seconds`
// is ended: one line names the test and what hung, every process it handed
// to watch() is killed, and the test program exits with status 1. A hang
// then shows as a failed test within seconds, not as a stuck run.
class HangGuard {
public:
    HangGuard(unsigned seconds, const char* what) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::snprintf(state().message, sizeof state().message, "%s.%s: %s did not end within %u s (a hang)\n",
                      test != nullptr ? test->test_suite_name() : "test", test != nullptr ? test->name() : "",
                      what, seconds);
        state().watched = 0;
        std::signal(SIGALRM, [](int) {
            State& s = state();
            [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, s.message, std::strlen(s.message));
            for (int i = 0; i < s.watched; ++i) kill(s.pids[i], SIGKILL);
            _exit(1);
        });
        alarm(seconds);
    }
    ~HangGuard() {
        alarm(0);
        std::signal(SIGALRM, SIG_DFL);
        state().watched = 0;
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    // A process this test started, killed with it when the time is up.
    void watch(pid_t pid) {
        State& s = state();
        if (s.watched < kMaxWatched) s.pids[s.watched++] = pid;
    }

private:
    static constexpr int kMaxWatched = 8;
    struct State {
        char message[512];
        pid_t pids[kMaxWatched];
        volatile int watched;
    };
    static State& state() {
        static State s{};
        return s;
    }
};

// The shell's way of the same: `timeout` ends the command and everything it
// started after `seconds`, and the status then is kKilledStatus.
inline std::string shellDeadline(unsigned seconds) { return "timeout -s KILL " + std::to_string(seconds) + " "; }
inline constexpr int kKilledStatus = 137;

}  // namespace specialfiles

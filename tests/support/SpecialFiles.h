// Files that are not regular files, made in a test's own temporary folder
// (never the machine's /dev), for the readers of data files to refuse, and a
// guard that turns a reader that hangs on one into a failed test.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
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

// While one exists, a process that does not get past a point within
// `seconds` is ended by SIGALRM: a hang shows as a failed test, not a stuck run.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds) { alarm(seconds); }
    ~HangGuard() { alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace specialfiles

// What the writer tests put at an output name: devices, FIFOs with a reader,
// sockets, read-only files, all made in a folder of the test's own (never
// the machine's /dev), and ways to look at what a writer left.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace writertest {

namespace fs = std::filesystem;

// A new empty folder for the running test, removed at the end.
class Folder {
public:
    explicit Folder(const std::string& what = "") {
        std::string test = "none";
        if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
            test = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : test)
            if (c == '/') c = '_';
        path_ = fs::path(::testing::TempDir()) / ("writers." + test + "." + what + std::to_string(getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    // Every name in the folder.
    std::set<std::string> names() const { return namesIn(path_); }
    static std::set<std::string> namesIn(const fs::path& folder) {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
        return found;
    }

private:
    fs::path path_;
};

inline std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeText(const fs::path& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    chmod(path.c_str(), mode);
}

inline mode_t modeOf(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

inline mode_t currentUmask() {
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// The null device's numbers: what "mknod DEV c 1 3" makes.
inline dev_t nullDevice() { return makedev(1, 3); }

// False (errno set) where the caller may not make device nodes.
inline bool makeDevice(const fs::path& path, mode_t type, dev_t device) {
    return mknod(path.c_str(), type | 0666, device) == 0;
}

inline bool isCharacterDevice(const fs::path& path, dev_t device) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == device;
}

// A bound Unix socket at `path` (left standing when the descriptor closes).
inline bool makeSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    if (name.size() >= sizeof address.sun_path) {
        close(fd);
        return false;
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

// Reads a FIFO on its own thread from before a writer comes until stop():
// opened without blocking, so that a writer that never comes hangs nothing.
class FifoReader {
public:
    explicit FifoReader(const fs::path& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0) thread_ = std::thread([this] { run(); });
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    ~FifoReader() { stop(); }

    bool reading() const { return fd_ >= 0; }
    // Stops reading once what is in the FIFO now is read; what it read.
    const std::string& stop() {
        if (thread_.joinable()) {
            stopping_ = true;
            thread_.join();
        }
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        return bytes_;
    }

private:
    void run() {
        char chunk[65536];
        for (;;) {
            pollfd wait{fd_, POLLIN, 0};
            const bool last = stopping_;
            poll(&wait, 1, last ? 0 : 50);
            ssize_t n;
            while ((n = read(fd_, chunk, sizeof chunk)) > 0) bytes_.append(chunk, static_cast<std::size_t>(n));
            if (last) return;
            // No writer now (one may come later): wait without spinning.
            if (n == 0) usleep(10000);
        }
    }

    int fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::string bytes_;
    std::thread thread_;
};

// The uid and gid the tests take on to be a caller without root's rights.
constexpr uid_t kNobody = 65534;

}  // namespace writertest

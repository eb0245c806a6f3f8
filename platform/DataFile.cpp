// DataFile on POSIX systems: open(2) with O_NONBLOCK, fstat(2), pread(2).
#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

std::uint64_t openings = 0;

}  // namespace

DataFile::~DataFile() {
    if (fd_ >= 0) close(fd_);
}

bool DataFile::open(const char* path) {
    ++openings;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    size_ = 0;
    problem_.clear();
    if (path == nullptr || *path == '\0') {
        problem_ = "no file name";
        return false;
    }
    // Non-blocking: opening a FIFO must not wait for a writer, nor a device
    // for its hardware. What is not a regular file is closed unread.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem_ = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        problem_ = std::strerror(errno);
        close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        problem_ = S_ISDIR(info.st_mode) ? "a folder, not a regular file" : "not a regular file";
        close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool DataFile::readAt(std::uint64_t offset, void* out, std::size_t count) const {
    auto* to = static_cast<unsigned char*>(out);
    if (fd_ < 0) return false;
    while (count > 0) {
        const ssize_t n = pread(fd_, to, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        to += n;
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

std::uint64_t dataFileOpenings() { return openings; }

// DataFile on Windows: the C run-time's _open, _fstati64 and _lseeki64.
// Opening never waits there, but a console, NUL, a pipe or a folder is no
// regular file and is refused alike.
#include "platform/DataFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Counts every call to open, failed ones included, across all DataFile objects.
std::uint64_t openings = 0;

}  // namespace

DataFile::~DataFile() {
    if (fd_ >= 0) _close(fd_);
}

bool DataFile::open(const char* path) {
    ++openings;
    // The earlier file goes first, so a failed open leaves the object closed with size 0.
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
    size_ = 0;
    problem_.clear();
    if (path == nullptr || *path == '\0') {
        problem_ = "no file name";
        return false;
    }
    // Text mode would translate line ends and shift offsets.
    const int fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        problem_ = std::strerror(errno);
        return false;
    }
    struct _stati64 info {};
    if (_fstati64(fd, &info) != 0) {
        problem_ = std::strerror(errno);
        _close(fd);
        return false;
    }
    if ((info.st_mode & _S_IFMT) != _S_IFREG) {
        problem_ = (info.st_mode & _S_IFMT) == _S_IFDIR ? "a folder, not a regular file" : "not a regular file";
        _close(fd);
        return false;
    }
    // Stored only after the checks pass; each failure above closes its local descriptor itself.
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool DataFile::readAt(std::uint64_t offset, void* out, std::size_t count) const {
    auto* to = static_cast<unsigned char*>(out);
    // Seeking moves the descriptor's shared position, even though the method is const.
    if (fd_ < 0 || _lseeki64(fd_, static_cast<__int64>(offset), SEEK_SET) < 0) return false;
    while (count > 0) {
        // _read returns an int, so a 3221225472-byte request asks for 2147483647 bytes first, then
        // the rest.
        const unsigned piece = count > INT_MAX ? INT_MAX : static_cast<unsigned>(count);
        const int n = _read(fd_, to, piece);
        // End of file counts as failure too, and out may already be partly filled.
        if (n <= 0) return false;
        to += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

std::uint64_t dataFileOpenings() { return openings; }

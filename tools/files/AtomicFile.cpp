#include "tools/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string reason(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

bool writeAll(int fd, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

mode_t usualFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(const std::string& path, std::string& error) {
    discard();
    struct stat existing {};
    if (path.empty() || path.back() == '/' || (stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))) {
        error = "cannot write " + path + ": not a file name";
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    // mkstemp creates the file new (O_EXCL): a link standing there is refused.
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = reason("cannot write", path);
        return false;
    }
    fd_ = fd;
    path_ = path;
    temp_ = pattern;
    return true;
}

bool AtomicFile::commit(std::string& error) {
    if (fd_ < 0) {
        error = "cannot write " + path_ + ": not open";
        return false;
    }
    if (fchmod(fd_, usualFileMode()) != 0) {
        error = reason("cannot write", path_);
        discard();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || std::rename(temp_.c_str(), path_.c_str()) != 0) {
        error = reason("cannot write", path_);
        unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    return true;
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        unlink(temp_.c_str());
        temp_.clear();
    }
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t length, std::string* error) {
    std::string reason;
    AtomicFile file;
    bool ok = file.open(path, reason);
    if (ok && !writeAll(file.fd(), data, length)) {
        reason = "cannot write " + path + ": " + std::strerror(errno);
        ok = false;
    }
    ok = ok && file.commit(reason);
    if (!ok && error != nullptr) *error = reason;
    return ok;
}

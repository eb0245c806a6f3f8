#include "tools/files/SafeFiles.h"

#include "tools/files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string because(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    void reset(int value) {
        if (fd >= 0) close(fd);
        fd = value;
    }
};

}  // namespace

InputFile::~InputFile() {
    if (fd_ >= 0) close(fd_);
}

bool InputFile::open(const std::string& path, std::string& error) {
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = because("cannot read " + path);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool InputFile::readAt(std::uint64_t offset, unsigned char* out, std::size_t count) const {
    while (count > 0) {
        const ssize_t n = pread(fd_, out, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readBoundedFile(const std::string& path, std::uint64_t maxBytes, std::vector<unsigned char>& data,
                     std::string& error) {
    InputFile file;
    if (!file.open(path, error)) return false;
    if (file.size() > maxBytes) {
        error = "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    data.resize(static_cast<std::size_t>(file.size()));
    if (!file.readAt(0, data.data(), data.size())) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

bool writeFileBelow(const std::string& folder, const std::string& relative, const unsigned char* data,
                    std::size_t length, bool replace, std::string& error) {
    const std::string shown = folder + "/" + relative;
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) {
        error = because("cannot write " + shown);
        return false;
    }
    std::size_t start = 0;
    for (std::size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string part = relative.substr(start, slash - start);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            error = "cannot write " + shown + ": it leaves the folder";
            return false;
        }
        int next = openat(dir.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && mkdirat(dir.fd, part.c_str(), 0777) == 0)
            next = openat(dir.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            error = "cannot write " + shown + ": " + part + " is not a folder (links are not followed)";
            return false;
        }
        dir.reset(next);
    }
    const std::string name = relative.substr(start);
    struct stat existing {};
    if (name.empty() || name == "." || name == "..") {
        error = "cannot write " + shown + ": not a file name";
        return false;
    }
    if (fstatat(dir.fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            error = "cannot write " + shown + ": a folder stands there";
            return false;
        }
        if (!replace) {
            error = "cannot write " + shown + ": it exists (--force replaces it)";
            return false;
        }
    }
    // The new file takes the name only when complete; a link standing there
    // is replaced, never followed; a device or FIFO is written into.
    AtomicFile file;
    if (!file.openIn(dir.fd, name, shown, error)) return false;
    if (!writeAll(file.fd(), data, length)) {
        error = because("cannot write " + shown);
        return false;
    }
    return file.commit(error);
}

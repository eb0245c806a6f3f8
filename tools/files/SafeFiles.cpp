/*
 * Reads through DataFile, turning its problems into one-line messages, and writes files below a
 * folder without following links there. writeFileBelow() walks the relative path one part at a
 * time, holding the folder reached so far as a descriptor, and makes folders that are absent. The
 * last part goes to AtomicFile::openIn() with that descriptor, so the name is looked up in the
 * very folder the walk checked.
 */
#include "tools/files/SafeFiles.h"

#include "tools/files/AtomicFile.h"

#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Reads errno, so it has to be called before anything else can change it.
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
    // Closes the folder held so far when the walk steps into the next one.
    void reset(int value) {
        if (fd >= 0) close(fd);
        fd = value;
    }
};

}  // namespace

InputFile::InputFile() : file_(std::make_unique<DataFile>()) {}

// Defined here, where DataFile is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
InputFile::~InputFile() = default;

bool InputFile::open(const std::string& path, std::string& error) {
    if (file_->open(path.c_str())) return true;
    error = "cannot read " + path + ": " + file_->problem();
    return false;
}

std::uint64_t InputFile::size() const { return file_->size(); }

bool InputFile::readAt(std::uint64_t offset, unsigned char* out, std::size_t count) const {
    return file_->readAt(offset, out, count);
}

bool readBoundedFile(const std::string& path, std::uint64_t maxBytes, std::vector<unsigned char>& data,
                     std::string& error) {
    std::string problem;
    if (readDataFile(path.c_str(), maxBytes, data, &problem)) return true;
    error = "cannot read " + path + ": " + problem;
    return false;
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
    // For "a/b/c.txt" this opens "a", then "b" inside it, and ends with start at 4, leaving
    // "c.txt" as the name.
    for (std::size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string part = relative.substr(start, slash - start);
        // Skipping empty parts makes "a//b" the same as "a/b", and keeps a leading slash below the
        // folder.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            error = "cannot write " + shown + ": it leaves the folder";
            return false;
        }
        int next = openat(dir.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A folder just made is opened with O_NOFOLLOW too, in case a link has taken its place
        // meanwhile.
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
    // Looks at the name itself, so even a dangling link counts as existing and needs `replace`.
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
        // The message is built before the return, while errno is still that of writeAll(); the
        // AtomicFile then discards the partial file as it goes out of scope.
        error = because("cannot write " + shown);
        return false;
    }
    return file.commit(error);
}

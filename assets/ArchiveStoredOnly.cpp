// The archive entry points of the Windows build: members are read by our
// own reader (StoredArchive), stored members only.
#include "assets/Archive.h"
#include "assets/StoredArchive.h"

#include <cstdio>

namespace {

// Owns one open FILE handle and closes it on destruction; copying is deleted because two owners
// would close the same handle. length() must have succeeded before read(), which does not test for
// a failed open.
class File {
public:
    explicit File(const char* path) : file_(std::fopen(path, "rb")) {}
    ~File() {
        if (file_ != nullptr) std::fclose(file_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // The length of a regular file that can be read; false for anything else.
    bool length(std::uint64_t& out) {
        if (file_ == nullptr || _fseeki64(file_, 0, SEEK_END) != 0) return false;
        // The position after seeking to the end is the size. The 64-bit calls matter because long
        // is 32 bits on Windows.
        const long long end = _ftelli64(file_);
        if (end < 0) return false;
        out = static_cast<std::uint64_t>(end);
        return true;
    }

    bool read(std::uint64_t offset, std::uint8_t* out, std::size_t count) {
        // Each read seeks from the start, so calls may come in any order; fewer than `count` bytes
        // counts as failure.
        return _fseeki64(file_, static_cast<long long>(offset), SEEK_SET) == 0 &&
               std::fread(out, 1, count, file_) == count;
    }

private:
    std::FILE* file_;
};

}  // namespace

ArchiveBlock loadFromArchive(const char* name, const char* archivePath) {
    return extractFromArchive(name, archivePath, nullptr);
}

ArchiveBlock extractFromArchive(const char* name, const char* archivePath, std::string* storedName) {
    if (archivePath == nullptr) return {};
    File file(archivePath);
    std::uint64_t length = 0;
    // Putting the path in `damaged` tells an unreadable archive from a missing member, which
    // leaves it empty.
    if (!file.length(length)) {
        ArchiveBlock none;
        none.damaged = archivePath;
        return none;
    }
    // The lambda borrows `file`, so it must not be kept beyond this call.
    return extractStoredMember(
        [&file](std::uint64_t offset, std::uint8_t* out, std::size_t count) { return file.read(offset, out, count); },
        length, name, archivePath, storedName);
}

ArchiveBlock loadFromArchiveMemory(const char* name, const std::uint8_t* archive, std::size_t length) {
    if (archive == nullptr) return {};
    return extractStoredMember(rarfmt::memorySource(archive, length), length, name, "archive", nullptr);
}

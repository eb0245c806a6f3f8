// A file written under a temporary name beside its final one and renamed
// over it only when complete, so that a failed or interrupted write never
// leaves a file under the asked name. The temporary file is created new
// (never opened through a link); the rename replaces a link standing at the
// final name instead of writing through it.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <string>

// Writes all `length` bytes of `data` to `fd`, going on after signals. False
// on failure, with errno saying why (EIO when the file took nothing).
[[nodiscard]] bool writeAll(int fd, const void* data, std::size_t length);

// The mode a new file usually gets: 0666 less the process's umask.
mode_t usualFileMode();

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile();

    // Creates ".<name>.XXXXXX" in the folder of `path`. False, with a
    // one-line reason, when the folder does not take a new file or `path`
    // names a folder.
    [[nodiscard]] bool open(const std::string& path, std::string& error);
    int fd() const { return fd_; }
    const std::string& tempPath() const { return temp_; }
    const std::string& path() const { return path_; }

    // Flushes and closes the file, gives it the usual permissions (0666
    // less the umask) and renames it to its final name.
    [[nodiscard]] bool commit(std::string& error);
    // Closes and removes the temporary file; safe to call twice.
    void discard();

private:
    int fd_ = -1;
    std::string path_;
    std::string temp_;
};

// Writes `length` bytes to `path` through an AtomicFile. False, with a
// one-line reason in `error` when given, on any failure.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const void* data, std::size_t length,
                                       std::string* error = nullptr);

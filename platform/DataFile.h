// Reading the files a program is given as data (the show's tune and
// archive, a tool's inputs) as a careful program must: the file is opened
// without blocking, so a FIFO never waits for a writer; only a regular file
// is taken, never a folder, a device or a FIFO; and a whole-file read is
// bounded by what its format allows, so /dev/zero or a runaway file can
// neither hang the program nor exhaust its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest tune any program reads: far above any module the show could
// use, far below what would hurt.
inline constexpr std::uint64_t kMaxModuleBytes = 64ull * 1024 * 1024;

// One regular file, open for reading parts of it. Single-threaded.
class DataFile {
public:
    DataFile() = default;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile();

    // False when `path` cannot be opened or is not a regular file; problem()
    // then says why in a few words ("not a regular file", the system's text).
    [[nodiscard]] bool open(const char* path);
    bool isOpen() const { return fd_ >= 0; }
    // The length when it was opened.
    std::uint64_t size() const { return size_; }
    // Exactly `count` bytes from `offset`, or false.
    [[nodiscard]] bool readAt(std::uint64_t offset, void* out, std::size_t count) const;
    const std::string& problem() const { return problem_; }
    // The system's descriptor, -1 when closed.
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string problem_;
};

// The whole of `path` when it is a regular file of at most `maxBytes`. False
// otherwise, with the reason in `problem` when given.
[[nodiscard]] bool readDataFile(const char* path, std::uint64_t maxBytes, std::vector<unsigned char>& bytes,
                                std::string* problem = nullptr);

// How often DataFile::open has been called in this process: tests count the
// openings of an archive with it.
std::uint64_t dataFileOpenings();

// Reading and writing the files a tool is pointed at, as a careful program
// must: inputs are regular files of a size the format can have (a folder,
// a device or /dev/zero gets a one-line refusal, never an endless read);
// outputs below a folder are never written through a link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DataFile;

// The whole of `path` when it is a regular file of at most `maxBytes`, read
// as every program reads its data files (platform/DataFile.h). False with a
// one-line reason otherwise.
[[nodiscard]] bool readBoundedFile(const std::string& path, std::uint64_t maxBytes, std::vector<unsigned char>& data,
                                   std::string& error);

// An opened regular file, for reading parts of it (see readAt): a DataFile
// that says why it cannot be opened in the tools' one line.
class InputFile {
public:
    InputFile();
    ~InputFile();

    // False with a one-line reason when `path` is not a regular file.
    [[nodiscard]] bool open(const std::string& path, std::string& error);
    std::uint64_t size() const;
    // Exactly `count` bytes from `offset`, or false.
    bool readAt(std::uint64_t offset, unsigned char* out, std::size_t count) const;

private:
    std::unique_ptr<DataFile> file_;
};

// Writes `data` to `relative` below `folder` (parts separated by '/'),
// making the folders between as needed. No part below `folder` may be a
// link or "..": such a path is refused. Whatever stands at the name is
// touched only when `replace` is set, and then as AtomicFile does: a file or a
// link is replaced by a complete new file (a file keeps its permission bits),
// a character device or FIFO is written into, anything else is refused.
[[nodiscard]] bool writeFileBelow(const std::string& folder, const std::string& relative, const unsigned char* data,
                                  std::size_t length, bool replace, std::string& error);

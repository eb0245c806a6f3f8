// The whole-file read over DataFile, the same on every system.
#include "platform/DataFile.h"

bool readDataFile(const char* path, std::uint64_t maxBytes, std::vector<unsigned char>& bytes, std::string* problem) {
    bytes.clear();
    DataFile file;
    auto failed = [problem](const std::string& why) {
        if (problem != nullptr) *problem = why;
        return false;
    };
    if (!file.open(path)) return failed(file.problem());
    // Checked before the buffer is sized, so an oversized file costs no memory. A file of exactly
    // maxBytes is accepted.
    if (file.size() > maxBytes) return failed("larger than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(static_cast<std::size_t>(file.size()));
    // This fails if the file has shrunk since it was opened; the partly filled buffer is then
    // emptied.
    if (!file.readAt(0, bytes.data(), bytes.size())) {
        bytes.clear();
        return failed("cannot be read to its end");
    }
    return true;
}

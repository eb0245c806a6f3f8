// What stands at a tune's name when it is no tune the show can play, made
// in a test's own temporary folder: every sound back end refuses each of
// these alike, at once, without reading more than a module may hold.
#pragma once

#include "platform/DataFile.h"
#include "tests/support/SpecialFiles.h"
#include "tools/xm/TestTune.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace tunefiles {

inline bool writeText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

inline std::string moduleBytes() {
    const std::vector<std::uint8_t> bytes = xm::writeModule(xm::makeTestTune());
    return std::string(bytes.begin(), bytes.end());
}

struct NotATune {
    const char* what;
    bool (*make)(const std::string& path);
};

inline const NotATune kNotATune[] = {
    {"nothing", [](const std::string&) { return true; }},
    {"an empty file", [](const std::string& path) { return writeText(path, ""); }},
    {"a picture",
     [](const std::string& path) { return writeText(path, std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR"); }},
    {"a module cut in its header",
     [](const std::string& path) { return writeText(path, moduleBytes().substr(0, 40)); }},
    {"a folder", [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }},
    {"a FIFO", specialfiles::makeFifo},
    {"a module followed by more than a module may hold",
     [](const std::string& path) { return specialfiles::makeSparseFile(path, kMaxModuleBytes + 1, moduleBytes()); }},
};

}  // namespace tunefiles

// openOutputFile on Windows: opening a file there never waits, and the
// working folder holds no links of the kind POSIX systems have.
#include "platform/OutputFile.h"

std::FILE* openOutputFile(const char* path) {
    if (path == nullptr || *path == '\0') return nullptr;
    return std::fopen(path, "wb");
}

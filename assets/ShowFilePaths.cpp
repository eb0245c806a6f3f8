/*
 * Turns a show file's bare name into a path by testing the working directory first, then the
 * installed data folder, and falls back to the bare name when neither has it.
 */
#include "assets/ShowFilePaths.h"

#include "platform/DataFolder.h"

#include <sys/stat.h>

namespace {

bool isFile(const std::string& path) {
    struct stat info {};
    // A folder that happens to bear the name does not count, so it cannot hide an installed copy.
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<std::string> showFileFolders() {
    std::vector<std::string> folders{workingDirectory()};
    const std::string installed = installedDataFolder();
    if (!installed.empty()) folders.push_back(installed);
    return folders;
}

std::string showFile(const char* name) {
    const std::string local = name;
    if (isFile(local)) return local;
    const std::string folder = installedDataFolder();
    const std::string installed = folder.empty() ? std::string() : folder + "/" + local;
    return !installed.empty() && isFile(installed) ? installed : local;
}

/*
 * Chooses between a file in the working directory and its installed copy. The installed folder is
 * worked out from the running program's own path on each call, and an empty string stands for
 * "unknown" throughout.
 */
#include "assets/DataFiles.h"

#include <sys/stat.h>

#include <cstdlib>

#if defined(_WIN32)
#include "platform/Win32.h"
#include <direct.h>
#else
#include <unistd.h>
#include <climits>
#endif

namespace {

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

#if defined(_WIN32)

// On Windows the data sits beside the program.
std::string installedDataFolder() {
    char self[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    // A result that fills the buffer means the path was cut short, so it is refused like a
    // failure.
    if (length == 0 || length >= sizeof self) return {};
    std::string path(self, length);
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return {};
    path.erase(slash);
    return path;
}

#else

std::string installedDataFolder() {
    char self[PATH_MAX];
    // readlink writes no terminator; the string is built from the returned length instead.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    std::string path(self, static_cast<std::size_t>(length));
    // <prefix>/bin/program -> <prefix>/share/vrok
    for (int up = 0; up < 2; ++up) {
        // /usr/bin/program becomes /usr/bin, then /usr, giving /usr/share/vrok.
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) return {};
        path.erase(slash);
    }
    return path + "/share/vrok";
}

#endif

namespace {

std::string workingDirectory() {
#if defined(_WIN32)
    char* here = _getcwd(nullptr, 0);
#else
    char* here = getcwd(nullptr, 0);
#endif
    const std::string path = here != nullptr ? here : ".";
    // The buffer was allocated by getcwd; freeing null after a failure does nothing.
    std::free(here);
    return path;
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
    // With neither copy present the plain name comes back, so the caller's own open fails on it.
    return !installed.empty() && isFile(installed) ? installed : local;
}

/*
 * Asks the system for the running program's folder, empty on failure, and the current one, "." on
 * failure.
 */
#include "platform/DataFolder.h"
#include "platform/Win32.h"

#include <direct.h>

#include <cstdlib>

// On Windows the data sits beside the program.
std::string installedDataFolder() {
    char self[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    // A length equal to the buffer's size means a truncated path.
    if (length == 0 || length >= sizeof self) return {};
    std::string path(self, length);
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return {};
    path.erase(slash);
    return path;
}

std::string workingDirectory() {
    // Given null, _getcwd allocates the buffer with malloc, hence the free.
    char* here = _getcwd(nullptr, 0);
    const std::string path = here != nullptr ? here : ".";
    std::free(here);
    return path;
}

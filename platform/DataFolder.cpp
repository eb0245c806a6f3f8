/*
 * Asks the system where the program and the process stand, and returns each as a string.
 */
#include "platform/DataFolder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

std::string installedDataFolder() {
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the length.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    std::string path(self, static_cast<std::size_t>(length));
    // <prefix>/bin/program -> <prefix>/share/vrok
    for (int up = 0; up < 2; ++up) {
        // /opt/bin/vrok becomes /opt/bin, then /opt.
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) return {};
        path.erase(slash);
    }
    return path + "/share/vrok";
}

std::string workingDirectory() {
    // Given null, getcwd allocates the buffer, hence the free.
    char* here = getcwd(nullptr, 0);
    const std::string path = here != nullptr ? here : ".";
    std::free(here);
    return path;
}

// openOutputFile on POSIX systems: open(2) with O_NONBLOCK and O_NOFOLLOW,
// then a stream over the descriptor.
#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* openOutputFile(const char* path) {
    if (path == nullptr || *path == '\0') return nullptr;
    // O_TRUNC empties a regular file and leaves a FIFO or a device alone.
    // Write-only, so a FIFO without a reader fails with ENXIO instead of
    // waiting for one (opened for reading too, it would fill and then wait).
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    const bool usable =
        fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
    std::FILE* file = usable && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 ? fdopen(fd, "wb") : nullptr;
    if (file == nullptr) close(fd);
    return file;
}

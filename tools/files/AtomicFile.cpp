#include "tools/files/AtomicFile.h"

#include "tools/files/TemporaryNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Shared by the whole process and read when a temporary is created, so a change affects files
// opened later, not those already being written.
std::atomic<bool> namedOnly{false};

// Gives a name to a file opened with O_TMPFILE; never replaces what stands
// at `name` (EEXIST).
bool linkUnnamed(int fd, int folder, const std::string& name) {
    if (linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    // The name is taken, which the /proc way could not change; errno stays EEXIST for the caller
    // to act on.
    if (errno == EEXIST) return false;
    // Without CAP_DAC_READ_SEARCH the file is linked through its /proc name.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is itself a symbolic link: without AT_SYMLINK_FOLLOW the call would try to
    // link that entry instead of the open file.
    return linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// `name` in `folder` is the file open as `fd`.
bool isNamed(int folder, const std::string& name, int fd) {
    struct stat named {}, open {};
    return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool isStream(const struct stat& info) { return S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode); }

const char* whatStands(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "a folder stands there";
    if (S_ISBLK(info.st_mode)) return "a block device stands there";
    if (S_ISSOCK(info.st_mode)) return "a socket stands there";
    return "it is neither a file, a character device nor a FIFO";
}

}  // namespace

// A length of 0 succeeds without calling write.
bool writeAll(int fd, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        // write may take less than it was offered: of 10000 bytes it takes 4096, say, and the next
        // round offers the remaining 5904.
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

mode_t usualFileMode() {
    // Read where the kernel shows it: setting the umask to read it back would
    // leave it 0 for a moment to every other thread.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) != 0) continue;
        char* end = nullptr;
        // The 6 skips "Umask:", and strtoul skips the blank after it. The value is octal: "0022"
        // gives 022, and 0666 & ~022 is 0644.
        const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
        if (end != line.c_str() + 6 && mask <= 0777) return static_cast<mode_t>(0666 & ~mask);
    }
    // Reached when /proc is not mounted or shows no usable Umask line. The mask can then be read
    // only by setting it; with 022 in the meantime, files other threads create are at least not
    // writable by group and others.
    const mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

void AtomicFile::preferNamedTemporaries(bool named) { namedOnly = named; }

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(const std::string& path, std::string& error) {
    discard();
    shown_ = path;
    const std::size_t slash = path.rfind('/');
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name_.empty() || name_ == "." || name_ == "..") return fail(error, "not a file name");
    // "out/a.png" gives folder "out", "a.png" gives ".", and "/a.png" gives "/", where cutting at
    // the slash would leave an empty folder name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // O_PATH asks for no read permission on the folder and is enough for the *at calls. Once it is
    // open, renaming the folder no longer changes where the file goes.
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return fail(error, std::strerror(errno));
    return begin(true, error);
}

bool AtomicFile::openIn(int folder, const std::string& name, const std::string& shown, std::string& error) {
    discard();
    shown_ = shown;
    name_ = name;
    if (name_.empty() || name_ == "." || name_ == ".." || name_.find('/') != std::string::npos)
        return fail(error, "not a file name");
    // A duplicate, because discard() closes folder_ and the caller's own descriptor has to survive
    // that.
    folder_ = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (folder_ < 0) return fail(error, std::strerror(errno));
    return begin(false, error);
}

bool AtomicFile::begin(bool followLinks, std::string& error) {
    followLinks_ = followLinks;
    struct stat standing {};
    if (fstatat(folder_, name_.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return fail(error, std::strerror(errno));
        return createTemporary(error);
    }
    if (S_ISLNK(standing.st_mode)) {
        // The link is left alone for now; the rename in giveName() puts the new file in its place.
        if (!followLinks) return createTemporary(error);
        struct stat target {};
        // Flags of 0 follow the link to its target. A dangling link fails here and is refused like
        // a link to a regular file.
        if (fstatat(folder_, name_.c_str(), &target, 0) == 0 && isStream(target)) return openDirect(true, error);
        return fail(error, "it is a link (only a link to a device or FIFO is written through)");
    }
    if (S_ISREG(standing.st_mode)) {
        // As cp: a file the caller may not write is not replaced either.
        if (faccessat(folder_, name_.c_str(), W_OK, AT_EACCESS) != 0) return fail(error, std::strerror(errno));
        return createTemporary(error);
    }
    if (isStream(standing)) return openDirect(false, error);
    return fail(error, whatStands(standing));
}

bool AtomicFile::openDirect(bool followLinks, std::string& error) {
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    // Never blocking: a device that would wait for a line, or a FIFO
    // without a reader (ENXIO), must not hang the program. Such a FIFO is
    // refused rather than waited for; the reader comes first.
    const int fd = openat(folder_, name_.c_str(), flags | O_NONBLOCK);
    if (fd < 0) return fail(error, errno == ENXIO ? "no reader" : std::strerror(errno));
    struct stat info {};
    if (fstat(fd, &info) != 0 || !isStream(info)) {
        close(fd);
        return fail(error, "it changed while it was opened");
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    direct_ = true;
    return true;
}

bool AtomicFile::createTemporary(std::string& error) {
    if (!namedOnly) {
        const int fd = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            fd_ = fd;
            unnamed_ = true;
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return fail(error, std::strerror(errno));
    }
    removeStaleTemporaries(folder_, name_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = temporaryName(name_);
        const int slot = recordTemporary(folder_, temporary);
        const int fd =
            openat(folder_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 && holdTemporary(fd) && isNamed(folder_, temporary, fd)) {
            fd_ = fd;
            temp_ = temporary;
            slot_ = slot;
            return true;
        }
        // Not made, or taken for stale by another run in the moment before
        // it was held: that run removes it.
        const int reason = fd >= 0 ? EEXIST : errno;
        if (fd >= 0) close(fd);
        releaseTemporary(slot);
        if (reason != EEXIST) return fail(error, std::strerror(reason));
    }
    return fail(error, "no free temporary name");
}

// Sets the mode and takes the final name in one of three ways: an unnamed file is linked to a free
// name, a named one is renamed without replacing, and over something standing there a plain rename
// is used. Losing a race for a free name (EEXIST) costs a round, and after ten rounds it gives up.
bool AtomicFile::giveName(std::string& error) {
    // What stands at the name is looked at again now, just before it is
    // replaced: the rules hold for what is there at this moment. When it
    // changes in between, the next round looks again.
    bool named = false;
    for (int round = 0; round < 10 && !named; ++round) {
        struct stat standing {};
        bool absent = false;
        mode_t mode = usualFileMode();
        if (fstatat(folder_, name_.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return fail(error, std::strerror(errno));
            absent = true;
        } else if (S_ISREG(standing.st_mode)) {
            if (faccessat(folder_, name_.c_str(), W_OK, AT_EACCESS) != 0) return fail(error, std::strerror(errno));
            // The file it replaces keeps its owner where the caller may give
            // it (root), and its permission bits.
            if (standing.st_uid != geteuid() || standing.st_gid != getegid())
                (void)!fchown(fd_, standing.st_uid, standing.st_gid);
            // Just the nine permission bits carry over: an old mode of 04755 gives 0755, without
            // set-user-ID.
            mode = standing.st_mode & 0777;
        } else if (!(S_ISLNK(standing.st_mode) && !followLinks_)) {
            return fail(error, S_ISLNK(standing.st_mode) ? "a link now stands there" : whatStands(standing));
        }
        if (fchmod(fd_, mode) != 0) return fail(error, std::strerror(errno));

        // Blocks the ending signals in this thread until the round is left by any path, so that
        // the name on disk, temp_ and the slot change together as far as its signal handler can
        // see.
        const SignalsHeld held;
        if (unnamed_ && absent) {
            // A link never replaces: the name is taken only if still free.
            named = linkUnnamed(fd_, folder_, name_);
            if (!named && errno != EEXIST) return fail(error, std::strerror(errno));
            continue;
        }
        // linkat cannot replace a file, so an unnamed one first gets a temporary name beside the
        // target, which rename can then move over it in one step.
        if (unnamed_ && !nameBeside(error)) return false;
        int renamed = -1;
        if (absent) {
            renamed = renameat2(folder_, temp_.c_str(), folder_, name_.c_str(), RENAME_NOREPLACE);
            if (renamed != 0 && errno == EINVAL)  // a file system without RENAME_NOREPLACE
                renamed = renameat(folder_, temp_.c_str(), folder_, name_.c_str());
        } else {
            renamed = renameat(folder_, temp_.c_str(), folder_, name_.c_str());
        }
        if (renamed != 0 && errno != EEXIST) return fail(error, std::strerror(errno));
        if (renamed == 0 || unnamed_) {
            // Renamed; or named beside only to be renamed, and named again next round.
            if (renamed != 0) unlinkat(folder_, temp_.c_str(), 0);
            // The temporary name is gone, so discard() must not unlink it later.
            temp_.clear();
            releaseTemporary(slot_);
            slot_ = -1;
        }
        named = renamed == 0;
    }
    if (!named) return fail(error, "what stands there kept changing");
    const int fd = fd_;
    // Cleared before closing: Linux releases the descriptor even when close reports an error, and
    // a second close from discard() could hit one that another thread has just opened.
    fd_ = -1;
    // Some file systems report a failed write only at close, when the file already has its name.
    if (close(fd) != 0) {
        const int reason = errno;
        unlinkat(folder_, name_.c_str(), 0);
        return fail(error, std::strerror(reason));
    }
    discard();
    return true;
}

bool AtomicFile::nameBeside(std::string& error) {
    // Held before it has a name, so that no other run takes it for stale.
    (void)holdTemporary(fd_);
    for (int tries = 0; tries < 100; ++tries) {
        const std::string temporary = temporaryName(name_);
        const int slot = recordTemporary(folder_, temporary);
        if (linkUnnamed(fd_, folder_, temporary)) {
            temp_ = temporary;
            slot_ = slot;
            return true;
        }
        const int reason = errno;
        releaseTemporary(slot);
        if (reason != EEXIST) return fail(error, std::strerror(reason));
    }
    return fail(error, "no free temporary name");
}

bool AtomicFile::commit(std::string& error) {
    // Also the answer after a failed open() or a second commit(), as both leave fd_ at -1.
    if (fd_ < 0) return fail(error, "not open");
    if (!direct_) return giveName(error);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return fail(error, std::strerror(errno));
    discard();
    return true;
}

// Closing is enough to make an unnamed file vanish; a named temporary is unlinked as well.
// Resetting each member makes a second call do nothing.
void AtomicFile::discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        unlinkat(folder_, temp_.c_str(), 0);
        temp_.clear();
    }
    // Released after the unlink, so a signal in between still finds the name, and before folder_
    // is closed, because the handler unlinks through that descriptor number. A slot of -1 is
    // ignored.
    releaseTemporary(slot_);
    slot_ = -1;
    if (folder_ >= 0) {
        close(folder_);
        folder_ = -1;
    }
    unnamed_ = false;
    direct_ = false;
}

// Holds while fd_ is open and within this process, since /proc/self is a different folder for
// another one.
std::string AtomicFile::reopenPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

// `why` is a finished string by now, so the calls in discard() may change errno without spoiling
// the message.
bool AtomicFile::fail(std::string& error, const std::string& why) {
    error = "cannot write " + shown_ + ": " + why;
    discard();
    return false;
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t length, std::string* error) {
    std::string reason;
    AtomicFile file;
    bool ok = file.open(path, reason);
    if (ok && !writeAll(file.fd(), data, length)) {
        reason = "cannot write " + path + ": " + std::strerror(errno);
        ok = false;
    }
    ok = ok && file.commit(reason);
    if (!ok && error != nullptr) *error = reason;
    return ok;
}

bool outputIsNoInput(const std::string& output, const std::vector<std::string>& inputs, std::string& error) {
    struct stat out {};
    // An output that cannot be looked up, usually because it does not exist yet, matches no input.
    if (stat(output.c_str(), &out) != 0) return true;
    for (const std::string& input : inputs) {
        struct stat in {};
        // An inode number is unique only within its device, so both are compared. As stat follows
        // links, "a.wav", "./a.wav" and a link to it count as one file.
        if (stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
            error = "cannot write " + output + ": it is the input " + input;
            return false;
        }
    }
    return true;
}

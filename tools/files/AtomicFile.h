// The one way the tools write a file a user names. What stands at the name
// decides how:
// - nothing, or a regular file the caller may write: the data go into a new
//   file that has no name until it is complete (O_TMPFILE), which is then
//   linked in under the name, or renamed over the old file, which keeps its
//   permission bits. Where the file system has no O_TMPFILE, a temporary
//   ".<name>.XXXXXX" beside it takes its place, removed again on failure and
//   on the catchable signals that would otherwise end the process.
// - a character device or a FIFO: written straight into, in place
//   (`--video /dev/null`, a pipe to another program). It is never replaced.
//   Nothing waits: a FIFO that no program reads yet is refused ("no reader").
// - anything else (a folder, a socket, a block device) is refused, as is a
//   regular file the caller could not write ("Permission denied", as cp says).
// Links: a name given by the user may be a link to a device or FIFO (as
// /dev/stdout is); a link to anything else is refused, never written through
// and never replaced. Below a folder (openIn), a link at the name is replaced
// by the new file, never followed.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <string>
#include <vector>

// Writes all `length` bytes of `data` to `fd`, going on after signals. False
// on failure, with errno saying why (EIO when the file took nothing).
[[nodiscard]] bool writeAll(int fd, const void* data, std::size_t length);

// The mode a new file usually gets: 0666 less the process's umask.
mode_t usualFileMode();

class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Discards the file unless commit() succeeded.
    ~AtomicFile();

    // Readies `path` for writing as the header says. False, with a one-line
    // reason ("cannot write PATH: why"), when it cannot be written.
    [[nodiscard]] bool open(const std::string& path, std::string& error);
    // The same for `name` (one part, no '/') in the folder open as `folder`
    // (the descriptor stays the caller's), shown as `shown` in messages.
    [[nodiscard]] bool openIn(int folder, const std::string& name, const std::string& shown, std::string& error);

    int fd() const { return fd_; }
    // True when writing straight into a device or FIFO: it may not seek, and
    // nothing is renamed at the end.
    bool direct() const { return direct_; }
    // A name by which the file being written can be opened again to read it
    // back before it is complete.
    std::string reopenPath() const;
    const std::string& path() const { return shown_; }

    // Completes the file: gives it its permissions (those of the file it
    // replaces, else 0666 less the umask) and its name. False, with a
    // one-line reason, when it cannot; then nothing is left of it.
    [[nodiscard]] bool commit(std::string& error);
    // Closes the file and removes what it left; safe to call twice.
    void discard();

    // Where the file system allows it, files have no name until they are
    // complete; with `named` set, every file uses the named temporary, as on
    // a file system without O_TMPFILE.
    static void preferNamedTemporaries(bool named);

private:
    bool begin(bool followLinks, std::string& error);
    bool openDirect(bool followLinks, std::string& error);
    bool createTemporary(std::string& error);
    bool giveName(std::string& error);
    bool nameBeside(std::string& error);
    bool fail(std::string& error, const std::string& why);

    int fd_ = -1;
    int folder_ = -1;
    std::string name_;   // the final name in folder_
    std::string shown_;  // the path as messages show it
    std::string temp_;   // a temporary name in folder_, while it exists
    int slot_ = -1;      // where temp_ is recorded for the signal handler
    bool unnamed_ = false;
    bool direct_ = false;
    bool followLinks_ = true;
};

// Writes `length` bytes to `path` through an AtomicFile. False, with a
// one-line reason in `error` when given, on any failure.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const void* data, std::size_t length,
                                       std::string* error = nullptr);

// False, with "cannot write OUTPUT: it is INPUT" in `error`, when `output`
// names the same file (device and inode) as one of `inputs`, whatever the
// paths say.
[[nodiscard]] bool outputIsNoInput(const std::string& output, const std::vector<std::string>& inputs,
                                   std::string& error);

// The temporary names of files being written (see AtomicFile.h), kept where
// a signal handler finds them: a catchable signal that would end the process
// first removes every such file, then ends it as it would have. Only the
// signals that the program leaves at their default are taken; one it handles
// itself, or ignores, stays so.
#pragma once

#include <signal.h>

#include <string>

// ".<name>.XXXXXX" with random letters, short enough for any name that fits
// a folder.
std::string temporaryName(const std::string& name);

// Marks the open temporary `fd` as in use for as long as it is open (an
// advisory lock, gone with the process however it ends). False when another
// process holds it: it is being removed as stale, and must not be used.
[[nodiscard]] bool holdTemporary(int fd);
// Removes the temporaries of `name` (temporaryName's pattern) in the folder
// open as `folder` that no process holds: what a run ended by SIGKILL left
// where the file system has no O_TMPFILE. Another run's file in use stays.
void removeStaleTemporaries(int folder, const std::string& name);

// Records `name` in the folder open as `folder` before the file is created,
// and takes the ending signals that are at their default. The slot for
// releaseTemporary, or -1 when every slot is taken (the file is then written
// all the same, unguarded).
int recordTemporary(int folder, const std::string& name);
// Forgets a name once its file is gone or renamed; -1 is ignored.
void releaseTemporary(int slot);

// The catchable signals that end a process by default.
sigset_t endingSignals();

// Blocks the ending signals on this thread while a name changes hands.
class SignalsHeld {
public:
    SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld();

private:
    sigset_t before_;
};

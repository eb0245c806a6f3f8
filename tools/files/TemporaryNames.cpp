#include "tools/files/TemporaryNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace {

// The signals that end a process by default and that a handler can catch.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO};

// Temporary names that stand on disk, for the signal handler to remove.
// A slot is free (0), being changed (1) or names a file (2); the handler
// reads only slots in state 2, whose fields are then settled.
struct Slot {
    std::atomic<int> state{0};
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};
constexpr int kSlots = 64;
Slot slots[kSlots];

void removeTemporariesAndEnd(int signal) {
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == 2) unlinkat(slot.folder, slot.name, 0);
    // The signal is blocked while this runs: raised again, it ends the
    // process as it would have without this handler once the handler returns.
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    sigaction(signal, &usual, nullptr);
    raise(signal);
}

// The handler takes only the signals the program leaves at their default
// when a temporary name is made: one it handles itself, or ignores, stays so.
void catchEndingSignals() {
    struct sigaction handler {};
    handler.sa_handler = removeTemporariesAndEnd;
    handler.sa_mask = endingSignals();
    for (const int signal : kEndingSignals) {
        struct sigaction present {};
        if (sigaction(signal, nullptr, &present) == 0 && !(present.sa_flags & SA_SIGINFO) &&
            present.sa_handler == SIG_DFL)
            sigaction(signal, &handler, nullptr);
    }
}

}  // namespace

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) sigaddset(&set, signal);
    return set;
}

int recordTemporary(int folder, const std::string& name) {
    catchEndingSignals();
    if (name.size() > NAME_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (!slots[i].state.compare_exchange_strong(expected, 1)) continue;
        slots[i].folder = folder;
        std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
        slots[i].state.store(2, std::memory_order_release);
        return i;
    }
    return -1;
}

void releaseTemporary(int slot) {
    if (slot >= 0) slots[slot].state.store(0, std::memory_order_release);
}

namespace {

constexpr std::size_t kRandomLetters = 6;

std::string temporaryPrefix(const std::string& name) { return "." + name.substr(0, 200) + "."; }

bool isTemporaryOf(const char* entry, const std::string& prefix) {
    const std::size_t length = std::strlen(entry);
    if (length != prefix.size() + kRandomLetters || prefix.compare(0, prefix.size(), entry, prefix.size()) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

}  // namespace

bool holdTemporary(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    // Where the file system has no locks, nothing is ever taken for stale.
    return errno != EWOULDBLOCK;
}

void removeStaleTemporaries(int folder, const std::string& name) {
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed < 0 ? nullptr : fdopendir(listed);
    if (listing == nullptr) {
        if (listed >= 0) close(listed);
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(listing, &closedir);
    const std::string prefix = temporaryPrefix(name);
    while (const dirent* entry = readdir(listing)) {
        if (!isTemporaryOf(entry->d_name, prefix)) continue;
        const int fd = openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        // Taken only when no process holds it, and removed only while the
        // name still is that very file.
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            unlinkat(folder, entry->d_name, 0);
        close(fd);
    }
}

std::string temporaryName(const std::string& name) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kRandomLetters] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        static std::atomic<unsigned> counter{0};
        const unsigned value = static_cast<unsigned>(getpid()) * 7919u + counter++;
        for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(value >> (i * 5));
    }
    std::string temporary = temporaryPrefix(name);
    for (const unsigned char r : random) temporary += kLetters[r % (sizeof kLetters - 1)];
    return temporary;
}

SignalsHeld::SignalsHeld() {
    const sigset_t set = endingSignals();
    pthread_sigmask(SIG_BLOCK, &set, &before_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

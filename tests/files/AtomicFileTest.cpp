// The tools' file writers (AtomicFile, writeFileAtomically, writeFileBelow)
// against whatever stands at the output name: they replace only files the
// caller may write, write into devices and FIFOs, refuse the rest, give new
// files the usual mode and replaced ones their old mode, and leave nothing
// behind on a failure or a signal. Every case runs twice: with files that
// have no name until complete, and with named temporaries.
#include "tests/files/SpecialFiles.h"
#include "tests/support/SpecialFiles.h"
#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <algorithm>
#include <csignal>
#include <functional>

using namespace writertest;

namespace {

// The value each Writers test is run with: named makes AtomicFile use named temporaries, unnamed
// leaves it at the setting that TearDown restores.
enum class Temporaries { unnamed, named };

// Readable and the same in every build, in test names and messages.
void PrintTo(Temporaries temporaries, std::ostream* out) {
    *out << (temporaries == Temporaries::unnamed ? "unnamed" : "named");
}

// A child process: its exit code or the signal that ended it, and what it
// wrote to `said` (its one line to the parent).
struct Child {
    // Stays -1 when a signal ended the child or the pipe could not be made; signal stays 0 when
    // the child exited, so the two are not both set by one run.
    int exitCode = -1;
    int signal = 0;
    std::string said;
};

// Runs body in a forked copy of the test and turns its return value into the exit code. The child
// leaves through _exit, so destructors of the objects copied from the parent's stack and the exit
// handlers do not run a second time there. What body writes to its descriptor comes back as said.
Child runChild(const std::function<int(int said)>& body) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        _exit(body(channel[1]));
    }
    // The parent's copy of the writing end must go first: while it is open, the read below would
    // not see the end of the data and would wait forever.
    close(channel[1]);
    Child child;
    char chunk[256];
    // Reads to the end before waiting for the child. The other order could lock both up if the
    // child wrote more than the pipe holds.
    for (ssize_t n; (n = read(channel[0], chunk, sizeof chunk)) > 0;) child.said.append(chunk, n);
    close(channel[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) child.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) child.signal = WTERMSIG(status);
    return child;
}

// The negation uses the result of write, which a bare cast to void does not do well enough to
// quiet GCC's unused result warning.
void say(int channel, const std::string& text) { (void)!write(channel, text.data(), text.size()); }

// Becomes the unprivileged user, as a caller without root's rights is.
bool becomeNobody() {
    // The order matters: groups and group ids can be changed only while the process still has
    // root's rights, so the user id goes last. Setting the real, effective and saved ids together
    // leaves no way back to root.
    return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}

// Tries out O_TMPFILE in the folder itself, since support depends on the file system. The probe is
// never linked to a name, so closing it removes it.
bool unnamedFilesWork(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// The choice of temporaries is a static setting that holds for the whole process, and forked
// children inherit it. TearDown puts it back so that the tests after these do not run with named
// files by accident.
class Writers : public ::testing::TestWithParam<Temporaries> {
protected:
    void SetUp() override { AtomicFile::preferNamedTemporaries(GetParam() == Temporaries::named); }
    void TearDown() override { AtomicFile::preferNamedTemporaries(false); }
};

// Differs from the "old" that the cases write beforehand, so reading a file back tells whether it
// was replaced.
const std::string kData = "the new bytes";

// The two writers, to the name `name` in `folder`.
struct Writer {
    const char* what;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // That also lets a test tell the writers apart by comparing pointers.
    bool (*write)(const fs::path& folder, const std::string& name, std::string& error);
};

const Writer kWriters[] = {
    {"writeFileAtomically",
     [](const fs::path& folder, const std::string& name, std::string& error) {
         return writeFileAtomically((folder / name).string(), kData.data(), kData.size(), &error);
     }},
    {"writeFileBelow",
     [](const fs::path& folder, const std::string& name, std::string& error) {
         // The true asks to replace what stands at the name, as --force does; without it the cases
         // with something at "out" would be refused for that reason alone.
         return writeFileBelow(folder.string(), name, reinterpret_cast<const unsigned char*>(kData.data()),
                               kData.size(), true, error);
     }},
};

TEST_P(Writers, FilesFoldersSocketsAndLinksAtTheName) {
    enum Outcome { replaced, refused, writtenThrough };
    const struct {
        const char* what;
        void (*make)(const Folder& folder);  // makes "out" (and what it needs)
        Outcome user;                        // writeFileAtomically, the name a user gave
        Outcome below;                       // writeFileBelow with --force, a name from an archive
        const char* reason;                  // in the refusal
    } cases[] = {
        {"nothing", [](const Folder&) {}, replaced, replaced, ""},
        {"a file", [](const Folder& f) { writeText(f / "out", "old"); }, replaced, replaced, ""},
        {"a folder", [](const Folder& f) { fs::create_directory(f / "out"); }, refused, refused, "folder"},
        {"a socket", [](const Folder& f) { ASSERT_TRUE(makeSocket(f / "out")); }, refused, refused, "socket"},
        {"a link to a file",
         [](const Folder& f) {
             writeText(f / "target", "old");
             fs::create_symlink(f / "target", f / "out");
         },
         refused, replaced, "link"},
        {"a link to nothing", [](const Folder& f) { fs::create_symlink(f / "none", f / "out"); }, refused, replaced,
         "link"},
        {"a link to a FIFO",
         [](const Folder& f) {
             ASSERT_EQ(mkfifo((f / "target").c_str(), 0644), 0);
             fs::create_symlink(f / "target", f / "out");
         },
         writtenThrough, replaced, ""},
    };
    const specialfiles::HangGuard guard(10, "a write over a FIFO");
    for (const Writer& writer : kWriters) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.what) + " over " + c.what);
            const Folder folder(c.what);
            c.make(folder);
            const std::set<std::string> before = folder.names();
            const bool toFifo = fs::is_fifo(folder / "target");
            FifoReader reader(toFifo ? folder / "target" : folder / "no-fifo");
            std::string error;
            const bool ok = writer.write(folder.path(), "out", error);
            const std::string read = reader.stop();
            const Outcome expected = writer.write == kWriters[0].write ? c.user : c.below;
            EXPECT_EQ(ok, expected != refused) << error;
            EXPECT_EQ(folder.names(), before.empty() ? std::set<std::string>{"out"} : before)
                << "a temporary file was left, or something went missing";
            if (expected == replaced) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "out")));
                EXPECT_EQ(readAll(folder / "out"), kData);
                if (fs::exists(folder / "target") && !toFifo) {
                    EXPECT_EQ(readAll(folder / "target"), "old");
                }
            } else if (expected == writtenThrough) {
                EXPECT_TRUE(fs::is_symlink(folder / "out"));
                EXPECT_EQ(read, kData);
            } else {
                EXPECT_EQ(error.find("cannot write " + (folder / "out").string() + ": "), 0u) << error;
                EXPECT_NE(error.find(c.reason), std::string::npos) << error;
                if (fs::exists(folder / "target")) {
                    EXPECT_EQ(readAll(folder / "target"), "old");
                }
            }
        }
    }
}

TEST_P(Writers, DevicesAreWrittenIntoOrRefusedNeverReplaced) {
    const Folder probe("probe");
    if (!makeDevice(probe / "dev", S_IFCHR, nullDevice()))
        GTEST_SKIP() << "cannot make device nodes here (mknod: " << std::strerror(errno) << ")";
    const struct {
        const char* what;
        mode_t type;  // S_IFCHR, S_IFBLK or S_IFIFO
        bool reader;  // a FIFO's reader is there first
        bool written;
        const char* reason;
    } cases[] = {
        {"a character device", S_IFCHR, false, true, ""},
        {"a FIFO with a reader", S_IFIFO, true, true, ""},
        // Refused at once, never waited for.
        {"a FIFO without a reader", S_IFIFO, false, false, "no reader"},
        {"a block device", S_IFBLK, false, false, "block device"},
    };
    const specialfiles::HangGuard guard(10, "a write over a FIFO or a device");
    for (const Writer& writer : kWriters) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.what) + " over " + c.what);
            const Folder folder(c.what);
            // A loop device's numbers: the node is made, never opened.
            const dev_t device = c.type == S_IFBLK ? makedev(7, 200) : nullDevice();
            ASSERT_EQ(mknod((folder / "out").c_str(), c.type | 0644, c.type == S_IFIFO ? 0 : device), 0);
            FifoReader reader(c.reader ? folder / "out" : folder / "no-fifo");
            std::string error;
            EXPECT_EQ(writer.write(folder.path(), "out", error), c.written) << error;
            const std::string read = reader.stop();
            struct stat after {};
            ASSERT_EQ(lstat((folder / "out").c_str(), &after), 0);
            EXPECT_EQ(after.st_mode & S_IFMT, c.type) << "what stood there was replaced";
            if (c.type != S_IFIFO) {
                EXPECT_EQ(after.st_rdev, device);
            }
            if (c.type == S_IFIFO) {
                EXPECT_EQ(read, c.written ? kData : "");
            }
            if (!c.written) {
                EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            }
            EXPECT_EQ(folder.names(), std::set<std::string>{"out"}) << "a temporary file was left";
        }
    }
}

// A new file gets 0666 without the bits of the umask: with 027 that is 0640. A replaced file keeps
// its bits whatever the umask says: 0666 stays 0666 under 027, although a new file would get 0640.
TEST_P(Writers, NewFilesGetTheUsualModeAndReplacedFilesKeepTheirs) {
    const mode_t saved = currentUmask();
    const struct {
        mode_t mask;
        mode_t existing;  // 0: no file there before
        mode_t expected;
    } cases[] = {
        {022, 0, 0644},      {027, 0, 0640},      {077, 0, 0600},       {002, 0, 0664},      {0, 0, 0666},
        {022, 0604, 0604},   {077, 0640, 0640},   {022, 0755, 0755},    {027, 0666, 0666},   {022, 0600, 0600},
    };
    for (const Writer& writer : kWriters) {
        for (const auto& c : cases) {
            // The numbers appear in decimal in the trace: umask 022 reads as 18 and mode 0604 as
            // 388.
            SCOPED_TRACE(std::string(writer.what) + ", umask " + std::to_string(c.mask) + ", before " +
                         std::to_string(c.existing));
            const Folder folder;
            // Made before the umask of the case is set, so that mask plays no part in the old
            // file's mode.
            if (c.existing != 0) writeText(folder / "out", "old", c.existing);
            umask(c.mask);
            EXPECT_EQ(usualFileMode(), 0666 & ~c.mask);
            std::string error;
            const bool ok = writer.write(folder.path(), "out", error);
            // The umask belongs to the whole process, so it is put back before the ASSERT below,
            // which would leave the function on a failure.
            umask(saved);
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(modeOf(folder / "out") & 07777, c.expected);
            EXPECT_EQ(readAll(folder / "out"), kData);
        }
    }
}

// As cp: where the caller could not write the file, it is not replaced; root
// may write any file, so root replaces a read-only one, which keeps its mode
// and its owner.
TEST_P(Writers, AReadOnlyFileIsReplacedOnlyByWhoMayWriteIt) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.what);
        const Folder folder;
        writeText(folder / "out", "old", 0444);
        // Anyone may make files in the folder: only the file's own mode matters.
        chmod(folder.path().c_str(), 0777);
        const bool root = geteuid() == 0;
        // As root, the write is tried in a child because giving up root's rights cannot be undone.
        // Exit code 9 means the rights could not be dropped, which keeps that apart from 1, the
        // refusal expected here.
        const Child child = runChild([&](int said) {
            if (root && !becomeNobody()) return 9;
            std::string error;
            const bool ok = writer.write(folder.path(), "out", error);
            say(said, error);
            return ok ? 0 : 1;
        });
        EXPECT_EQ(child.exitCode, 1) << "replaced by a caller who may not write it";
        EXPECT_EQ(child.said, "cannot write " + (folder / "out").string() + ": " + std::strerror(EACCES));
        EXPECT_EQ(readAll(folder / "out"), "old");
        EXPECT_EQ(folder.names(), std::set<std::string>{"out"});

        if (!root) continue;
        // With root as the owner the check below would prove nothing, since a new file made by
        // root belongs to root anyway.
        ASSERT_EQ(chown((folder / "out").c_str(), kNobody, kNobody), 0);
        std::string error;
        ASSERT_TRUE(writer.write(folder.path(), "out", error)) << error;
        struct stat after {};
        ASSERT_EQ(stat((folder / "out").c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, 0444u);
        EXPECT_EQ(after.st_uid, kNobody);
        EXPECT_EQ(after.st_gid, kNobody);
        EXPECT_EQ(readAll(folder / "out"), kData);
    }
}

// A process ended by a signal while it writes leaves no file and no
// temporary behind, and still ends by that signal. A signal that the program
// handles itself stays its own.
TEST_P(Writers, ASignalWhileWritingLeavesNothing) {
    const bool named = GetParam() == Temporaries::named;
    {
        const Folder probe;
        if (!named && !unnamedFilesWork(probe.path())) GTEST_SKIP() << "no O_TMPFILE on this file system";
    }
    std::vector<int> signals = {SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGQUIT};
    // Nothing runs on SIGKILL: only a file without a name leaves nothing.
    if (!named) signals.push_back(SIGKILL);
    for (const int signal : signals) {
        SCOPED_TRACE(strsignal(signal));
        const Folder folder;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            // All limits zero: SIGQUIT ends a process with a core dump by default, and no core
            // file is wanted.
            struct rlimit noCore {};
            setrlimit(RLIMIT_CORE, &noCore);
            // Ignored signals stay ignored across fork, as SIGHUP does under nohup. Such a child
            // would outlive the signal and the parent would wait for it without end. This comes
            // before open, so that it cannot undo a handler set there.
            for (const int s : signals)
                if (s != SIGKILL) std::signal(s, SIG_DFL);
            AtomicFile file;
            std::string error;
            // Leaves the file open and half written. If this fails, the child ends without sending
            // its byte, and the parent's read returns 0 and fails the test.
            if (!file.open((folder / "out.bin").string(), error) || !writeAll(file.fd(), "part", 4)) _exit(3);
            (void)!write(ready[1], "r", 1);
            for (;;) pause();
        }
        // Without this a child that died early would leave the parent waiting in read, as its own
        // writing end would keep the pipe open.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        if (named)
            EXPECT_EQ(folder.names().size(), 1u) << "the named temporary is not in use";
        else
            EXPECT_TRUE(folder.names().empty()) << "the file has a name before it is complete";
        ASSERT_EQ(kill(pid, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exited " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        // The message is put together only when the expectation fails, so begin() is not read from
        // an empty set.
        EXPECT_TRUE(folder.names().empty()) << "left behind: " << *folder.names().begin();
    }

    const Folder folder;
    const Child handled = runChild([&](int) {
        // Static, because a signal handler must be a lambda without captures and so cannot reach a
        // local variable.
        static volatile std::sig_atomic_t stop = 0;
        std::signal(SIGTERM, [](int) { stop = 1; });
        AtomicFile file;
        std::string error;
        if (!file.open((folder / "out.bin").string(), error)) return 3;
        raise(SIGTERM);
        // 7 means the program's handler ran and the process went on, 4 that it did not run, 3 that
        // the file could not be opened. Returning destroys the unfinished file, after which the
        // folder must be empty.
        return stop == 1 ? 7 : 4;
    });
    EXPECT_EQ(handled.signal, 0) << "the program's own handler was replaced";
    EXPECT_EQ(handled.exitCode, 7);
    EXPECT_TRUE(folder.names().empty());
}

// A writer that started and paused with its named temporary on disk; killed
// with SIGKILL it leaves that temporary, which nothing could remove then.
pid_t pausedWriter(const fs::path& path) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        AtomicFile file;
        std::string error;
        if (!file.open(path.string(), error) || !writeAll(file.fd(), "part", 4)) _exit(3);
        (void)!write(ready[1], "r", 1);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return started ? pid : -1;
}

// Kills the writers it was given and waits for them, at the latest when it
// goes: a failed assertion leaves no process behind.
class KilledWriters {
public:
    KilledWriters() = default;
    KilledWriters(const KilledWriters&) = delete;
    KilledWriters& operator=(const KilledWriters&) = delete;
    ~KilledWriters() {
        for (const pid_t pid : pids_) ::kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    }
    pid_t add(pid_t pid) {
        if (pid > 0) pids_.push_back(pid);
        return pid;
    }
    void kill(pid_t pid) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pids_.erase(std::remove(pids_.begin(), pids_.end(), pid), pids_.end());
    }

private:
    std::vector<pid_t> pids_;
};

// Without O_TMPFILE a run ended by SIGKILL leaves its temporary: the next
// write of that name removes it, and only it. Another run's temporary in use,
// and names that are not temporaries of that name, stay.
TEST(NamedTemporaries, AKilledRunsTemporaryGoesWithTheNextWriteOfItsName) {
    AtomicFile::preferNamedTemporaries(true);
    const Folder folder;
    writeText(folder / ".out.bin.notours", "kept");
    writeText(folder / ".other.bin.ABC123", "kept");
    const std::set<std::string> others = folder.names();
    const auto temporaries = [&] {
        std::set<std::string> names = folder.names();
        for (const std::string& other : others) names.erase(other);
        return names;
    };

    KilledWriters writers;
    const pid_t killed = writers.add(pausedWriter(folder / "out.bin"));
    ASSERT_GT(killed, 0);
    writers.kill(killed);
    const std::set<std::string> stale = temporaries();
    ASSERT_EQ(stale.size(), 1u) << "SIGKILL leaves the temporary";

    // A second run, still writing, removes the stale one but not its own.
    const pid_t running = writers.add(pausedWriter(folder / "out.bin"));
    ASSERT_GT(running, 0);
    std::set<std::string> inUse = temporaries();
    ASSERT_EQ(inUse.size(), 1u);
    EXPECT_NE(*inUse.begin(), *stale.begin()) << "the stale temporary is still there";

    // A third writes while the second still runs: the second's file stays.
    std::string error;
    ASSERT_TRUE(writeFileAtomically((folder / "out.bin").string(), kData.data(), kData.size(), &error)) << error;
    std::set<std::string> after = temporaries();
    after.erase("out.bin");
    EXPECT_EQ(after, inUse) << "a temporary in use was taken for stale";

    writers.kill(running);
    ASSERT_TRUE(writeFileAtomically((folder / "out.bin").string(), kData.data(), kData.size(), &error)) << error;
    EXPECT_EQ(temporaries(), (std::set<std::string>{"out.bin"}));
    EXPECT_EQ(readAll(folder / ".out.bin.notours"), "kept");
    EXPECT_EQ(readAll(folder / ".other.bin.ABC123"), "kept");
    AtomicFile::preferNamedTemporaries(false);
}

// A full disk, made with a small file system of the test's own in a mount
// namespace of a child process.
TEST_P(Writers, AFullDiskIsSaidAndLeavesNothing) {
    const Folder folder;
    // 1 MiB against a file system of 64 KiB, so neither write can fit.
    const std::vector<char> big(1 << 20, 'x');
    const Child child = runChild([&](int said) {
        // Making the mounts private first keeps the small file system from showing up outside the
        // child's namespace. It also goes away with the child, so nothing has to be unmounted.
        // Without the rights for this the child returns 2 and the test is skipped.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
            say(said, std::string("cannot mount a small file system: ") + std::strerror(errno));
            return 2;
        }
        std::string line;
        std::string error;
        if (writeFileAtomically((folder / "out.bin").string(), big.data(), big.size(), &error)) return 1;
        line += error + "\n";
        if (writeFileBelow(folder.path().string(), "sub/out.bin", reinterpret_cast<const unsigned char*>(big.data()),
                           big.size(), false, error))
            return 1;
        line += error + "\n";
        line += "left:";
        // Listed by the child because the parent does not see this mount. Folders are passed over:
        // "sub", needed for the second write, may stay, but no file may.
        for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
            if (!entry.is_directory()) line += " " + entry.path().filename().string();
        say(said, line);
        return 0;
    });
    if (child.exitCode == 2) GTEST_SKIP() << child.said;
    ASSERT_EQ(child.exitCode, 0) << "a write to a full disk succeeded";
    const std::string full = std::strerror(ENOSPC);
    EXPECT_EQ(child.said, "cannot write " + (folder / "out.bin").string() + ": " + full + "\ncannot write " +
                              (folder / "sub/out.bin").string() + ": " + full + "\nleft:");
}

INSTANTIATE_TEST_SUITE_P(Temporaries, Writers, ::testing::Values(Temporaries::unnamed, Temporaries::named),
                         [](const ::testing::TestParamInfo<Temporaries>& info) {
                             // Google Test takes only letters, digits and underscores in these
                             // names.
                             return info.param == Temporaries::unnamed ? std::string("Unnamed")
                                                                       : std::string("Named");
                         });

// Compares files by identity and not by spelling: a detour through "..", a hard link and a
// symbolic link to an input all count as that input, whether the alias is the output or the input.
// An output that does not exist yet is allowed, and so is an input that is missing.
TEST(OutputIsNoInput, TheSameFileByAnyPathIsRefused) {
    const Folder folder;
    writeText(folder / "a.txt", "a");
    writeText(folder / "b.txt", "b");
    fs::create_directory(folder / "sub");
    // Both names are equal owners of one file, so resolving paths would not reveal that they are
    // the same.
    fs::create_hard_link(folder / "a.txt", folder / "hard.txt");
    fs::create_symlink(folder / "a.txt", folder / "soft.txt");
    const std::string a = (folder / "a.txt").string();
    const struct {
        std::string output;
        std::vector<std::string> inputs;
        bool allowed;
    } cases[] = {
        {a, {a}, false},
        {(folder / "sub" / ".." / "a.txt").string(), {(folder / "b.txt").string(), a}, false},
        {(folder / "hard.txt").string(), {a}, false},
        {(folder / "soft.txt").string(), {a}, false},
        {a, {(folder / "soft.txt").string()}, false},
        {(folder / "b.txt").string(), {a}, true},
        {(folder / "new.txt").string(), {a}, true},
        {a, {(folder / "missing.txt").string()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        std::string error;
        EXPECT_EQ(outputIsNoInput(c.output, c.inputs, error), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(error.find("cannot write " + c.output + ": it is the input "), 0u) << error;
        }
    }
}

// Below a folder, whatever stands at a name is touched only with `replace`.
TEST(WriteFileBelow, WithoutReplaceNothingThatStandsIsTouched) {
    const Folder folder;
    writeText(folder / "file", "old");
    // No reader is attached, so a writer that opened this FIFO in the ordinary blocking way would
    // hang the test.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    fs::create_symlink(folder / "file", folder / "link");
    const unsigned char data[] = {'n', 'e', 'w'};
    for (const char* name : {"file", "fifo", "link"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(writeFileBelow(folder.path().string(), name, data, sizeof data, false, error));
        // The refusal has to name the switch that would allow the replacement.
        EXPECT_NE(error.find("--force"), std::string::npos) << error;
    }
    // Also covers the link, which leads to this file: a write through it would have changed these
    // bytes.
    EXPECT_EQ(readAll(folder / "file"), "old");
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"fifo", "file", "link"}));
}

}  // namespace

// Every program that writes a file, run as a user runs it, against what may
// stand at the output name: a device or FIFO is written into and stays, a
// socket or block device is refused, a file the caller may not write is kept
// ("Permission denied"), a replaced file keeps its mode, a new one gets
// 0666 less the umask, a full disk is said in so many words, and an output
// that is one of the inputs is refused.
#include "tests/files/SpecialFiles.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TestArchive.h"
#include "tools/xm/TestTune.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <functional>

using namespace writertest;

namespace {

// Each test joins a kPrograms row, or a command line of its own, with a fresh Folder, puts
// something at the output name, and passes the line to WriterCommands::run. What comes back is the
// exit status and the stderr lines, which are judged together with what now stands in the folder.
// The rows name files that SetUp makes, so they work only with that fixture's folder. Refusals go
// through expectRefusal, successes through looksWritten. Tests that need device nodes or mounts
// first try to make one and skip, wholly or in part, where that fails.
struct Outcome {
    int status = -1;
    std::vector<std::string> errorLines;
};

// A program that writes one file, with the first bytes that file starts with.
struct Program {
    const char* name;
    // Gets the raw output path and must quote it itself. A plain function pointer, so a lambda in
    // the table can't capture anything: all it needs has to come through the arguments.
    std::string (*command)(const fs::path& inputs, const std::string& out);
    std::string (*magic)(const fs::path& inputs);  // what the written bytes hold at `magicAt`
    // Only the video row sets this: an MP4 file opens with a four-byte box size, so "ftyp" starts
    // at byte 4.
    std::size_t magicAt = 0;
};

// Checks a prefix only, so trailing bytes pass, while an empty or cut-off output fails. The size
// test has to come first: compare() throws when its start lies beyond the end of the string.
bool looksWritten(const Program& program, const fs::path& inputs, const std::string& bytes) {
    const std::string magic = program.magic(inputs);
    return bytes.size() >= program.magicAt + magic.size() && bytes.compare(program.magicAt, magic.size(), magic) == 0;
}

// A word the shell takes as it stands, quotes and all.
std::string quoted(const std::string& text) {
    std::string word = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'. This also lets a whole script that already
    // holds quoted paths be quoted once more for sh -c.
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}
std::string quoted(const fs::path& path) { return quoted(path.string()); }

// The name is also the prefix expected in the program's error line. A row may leave nothing but
// `out` in the output folder, since the tests compare the folder's names after the run.
const Program kPrograms[] = {
    {"vrok-rar", [](const fs::path& in, const std::string& out) {
         return std::string(VROK_RAR) + " " + quoted(out) + " " + quoted(in / "input.txt");
     },
     [](const fs::path&) { return std::string("Rar!"); }},
    {"vrok-assets", [](const fs::path& in, const std::string& out) {
         // The 8 and 3 belong to the 8 * 8 * 3 = 192 bytes that SetUp writes to image.raw.
         return std::string(VROK_ASSETS) + " raw2png " + quoted(in / "image.raw") + " 8 3 " + quoted(out);
     },
     [](const fs::path&) { return std::string("\x89PNG"); }},
    {"vrok-assets", [](const fs::path& in, const std::string& out) {
         // image.png was made from image.raw, so this is a round trip and the expected start is
         // the whole raw image, all 192 bytes.
         return std::string(VROK_ASSETS) + " png2raw " + quoted(in / "image.png") + " " + quoted(out);
     },
     [](const fs::path& in) { return readAll(in / "image.raw"); }},
    {"vrok-render", [](const fs::path& in, const std::string& out) {
         return std::string(VROK_RENDER) + " --dir " + quoted(in / "show") + " --time 1000 --size 16x12 --out " +
                quoted(out);
     },
     [](const fs::path&) { return std::string("\x89PNG"); }},
    {"vrok-render", [](const fs::path& in, const std::string& out) {
         // The renderer file is the output under test here. The still goes to logs, outside the
         // output folder, where it can't disturb the name checks or meet the full disk.
         return std::string(VROK_RENDER) + " --dir " + quoted(in / "show") + " --time 1000 --size 16x12 --out " +
                quoted(in / "logs" / "still.png") + " --renderer-file " + quoted(out);
     },
     [](const fs::path&) { return std::string("renderer: "); }},
    {"vrok-render", [](const fs::path& in, const std::string& out) {
         return std::string(VROK_RENDER) + " --dir " + quoted(in / "show") + " --to 300 --size 16x12 --video " +
                quoted(out);
     },
     [](const fs::path&) { return std::string("ftyp"); }, 4},
    {"vrok-content", [](const fs::path&, const std::string& out) {
         return std::string(VROK_CONTENT) + " --icon " + quoted(out);
     },
     [](const fs::path&) { return std::string("\x89PNG"); }},
    {"vrok-tune-render", [](const fs::path& in, const std::string& out) {
         return std::string(VROK_TUNE_RENDER) + " " + quoted(in / "show" / "zavora.xm") + " " + quoted(out);
     },
     [](const fs::path&) { return std::string("RIFF"); }},
    {"vrok-xm-test-tune", [](const fs::path&, const std::string& out) {
         return std::string(VROK_XM_TEST_TUNE) + " " + quoted(out);
     },
     [](const fs::path&) { return std::string("Extended Module: "); }},
};

class WriterCommands : public ::testing::Test {
protected:
    // The order matters: logs must exist before the first run(), which redirects into it, and
    // image.raw before the command that turns it into image.png. A failed ASSERT here keeps the
    // test body from running on missing inputs.
    void SetUp() override {
        const fs::path in = inputs.path();
        fs::create_directories(in / "show");
        fs::create_directories(in / "logs");
        // chmod isn't cut by the umask as a new folder's mode is, so a command run under the other
        // uid can create files here too.
        chmod((in / "logs").c_str(), 0777);
        writeText(in / "input.txt", "the input");
        std::string raw;
        // 7 and 256 share no factor, so all 192 bytes differ and a moved or lost byte shows. The
        // cast wraps: i = 37 gives 259, stored as 3.
        for (int i = 0; i < 8 * 8 * 3; ++i) raw += static_cast<char>(i * 7);
        writeText(in / "image.raw", raw);
        ASSERT_EQ(run(std::string(VROK_ASSETS) + " raw2png " + quoted(in / "image.raw") + " 8 3 " +
                      quoted(in / "image.png"))
                      .status,
                  0);
        ASSERT_FALSE(testarchive::write((in / "show").string(), testarchive::members(), "ridazu.rar").empty());
        ASSERT_TRUE(xm::writeModuleFile((in / "show" / "zavora.xm").string(), xm::makeTestTune()));
        // 1 MiB, far more than the 64k file system of the full-disk test can hold.
        std::string filler(1 << 20, 'f');
        writeText(in / "filler", filler);
    }

    // Runs `command` through the shell, its stdout to a log, its stderr read
    // back. Every command here writes a small file: one still running after
    // a few seconds waits on a FIFO or a device, and is ended as a hang.
    Outcome run(const std::string& command) const {
        const fs::path errors = inputs / "logs" / "stderr.txt";
        const std::string line = "( " + command + " ) > " + quoted(inputs / "logs" / "stdout.txt") + " 2> " +
                                 quoted(errors);
        Outcome result;
        result.status = shellrun::run(line, 10);
        std::ifstream file(errors);
        for (std::string text; std::getline(file, text);) result.errorLines.push_back(text);
        return result;
    }

    // The prefix that runs a command as a caller without root's rights.
    static std::string asNobody() {
        // Root may write a file whatever its mode says, so a permission test as root would prove
        // nothing. A caller who isn't root needs no prefix.
        if (geteuid() != 0) return "";
        // Supplementary groups are dropped as well, or the command would keep root's. The closing
        // space parts the prefix from the command that follows.
        return "setpriv --reuid=" + std::to_string(kNobody) + " --regid=" + std::to_string(kNobody) +
               " --clear-groups ";
    }

    // The word keeps this path apart from the unnamed Folder a test makes. Both carry the same
    // test name and pid, and Folder's constructor empties its path first, so without it the inputs
    // would be wiped.
    Folder inputs{"inputs"};
};

// One refusal: one line, from the program, naming the file and why.
void expectRefusal(const Outcome& run, const char* program, const std::string& out, const std::string& why) {
    EXPECT_EQ(run.status, 1);
    std::string all;
    for (const std::string& line : run.errorLines) all += line + "\n";
    // Stops before errorLines[0] is read from an empty list, and prints all lines when the count
    // is wrong. It leaves only this function; the calling test goes on.
    ASSERT_EQ(run.errorLines.size(), 1u) << all;
    EXPECT_EQ(run.errorLines[0], std::string(program) + ": cannot write " + out + ": " + why);
}

TEST_F(WriterCommands, DevicesAndFifosAreWrittenIntoAndStay) {
    const Folder probe("probe");
    // Whether nodes can be made is found out by making one, in a folder apart so that it doesn't
    // count among an output folder's names.
    const bool devices = makeDevice(probe / "dev", S_IFCHR, nullDevice());
    if (!devices) GTEST_SKIP() << "cannot make device nodes here (mknod: " << std::strerror(errno) << ")";
    for (const Program& program : kPrograms) {
        const Folder folder;
        const std::string out = (folder / "out").string();
        SCOPED_TRACE(program.command(inputs.path(), out));
        const struct {
            const char* what;
            void (*make)(const Folder&);
            fs::path fifo;  // read while the program runs; empty: none
        } targets[] = {
            {"a character device", [](const Folder& f) { makeDevice(f / "out", S_IFCHR, nullDevice()); }, {}},
            {"a FIFO", [](const Folder& f) { mkfifo((f / "out").c_str(), 0644); }, folder / "out"},
            // As /dev/stdout is, when it leads to a pipe.
            {"a link to a FIFO",
             [](const Folder& f) {
                 mkfifo((f / "pipe").c_str(), 0644);
                 fs::create_symlink(f / "pipe", f / "out");
             },
             folder / "pipe"},
        };
        for (const auto& target : targets) {
            SCOPED_TRACE(target.what);
            // The three targets share one folder and the name `out`, so the last one must go
            // first. names() returns a set of its own, which makes removing while looping fine.
            for (const std::string& name : folder.names()) fs::remove(folder / name);
            target.make(folder);
            // For the link this is {"out", "pipe"}, for the others {"out"}. A temporary file left
            // behind would add a name.
            const std::set<std::string> before = folder.names();
            // The reader must be there before the program starts, because opening a FIFO for
            // writing normally waits for one. For the device the path doesn't exist: the open
            // fails, no thread starts and stop() returns no bytes.
            FifoReader reader(target.fifo.empty() ? folder / "no-fifo" : target.fifo);
            const Outcome result = run(program.command(inputs.path(), out));
            // The program has ended, so what it wrote is read or still in the FIFO; stop() drains
            // the rest and joins the thread before the bytes are compared.
            const std::string read = reader.stop();
            EXPECT_EQ(result.status, 0) << (result.errorLines.empty() ? "" : result.errorLines[0]);
            // vrok-render alone may print to stderr and still succeed.
            EXPECT_TRUE(result.errorLines.empty() || std::string(program.name) == "vrok-render");
            EXPECT_EQ(folder.names(), before) << "a file was left or replaced";
            // The null device discards what it is given, so only the node itself can be checked.
            if (std::string(target.what) == "a character device") {
                EXPECT_TRUE(isCharacterDevice(folder / "out", nullDevice())) << "the device was replaced";
            } else {
                EXPECT_TRUE(looksWritten(program, inputs.path(), read)) << read.size() << " bytes read";
                EXPECT_TRUE(fs::is_fifo(target.fifo));
            }
        }
    }
}

TEST_F(WriterCommands, SocketsAndBlockDevicesAreRefused) {
    const Folder probe("probe");
    const bool devices = makeDevice(probe / "dev", S_IFBLK, makedev(7, 200));
    for (const Program& program : kPrograms) {
        const Folder folder;
        const std::string out = (folder / "out").string();
        SCOPED_TRACE(program.command(inputs.path(), out));
        ASSERT_TRUE(makeSocket(folder / "out"));
        expectRefusal(run(program.command(inputs.path(), out)), program.name, out, "a socket stands there");
        EXPECT_EQ(modeOf(folder / "out") & S_IFMT, static_cast<mode_t>(S_IFSOCK));
        // Without device nodes the socket half still runs for each program, and the skip is
        // reported after the loop.
        if (!devices) continue;
        // mknod fails on a name that is taken, so the socket has to go first.
        fs::remove(folder / "out");
        // A loop device's numbers: the node is made, never opened.
        ASSERT_TRUE(makeDevice(folder / "out", S_IFBLK, makedev(7, 200)));
        expectRefusal(run(program.command(inputs.path(), out)), program.name, out, "a block device stands there");
        EXPECT_EQ(modeOf(folder / "out") & S_IFMT, static_cast<mode_t>(S_IFBLK));
        EXPECT_EQ(folder.names(), std::set<std::string>{"out"});
    }
    if (!devices) GTEST_SKIP() << "sockets checked; cannot make device nodes here for the block device";
}

// What every writer leaves: a new file 0666 less the umask, a replaced one
// with its mode, and a file the caller may not write untouched, as cp does.
TEST_F(WriterCommands, ModesAreTheUsualOnesAndReadOnlyFilesAreKept) {
    for (const Program& program : kPrograms) {
        const Folder folder;
        // Anyone may create and rename here, so the later refusal must come from the file's own
        // mode: replacing it through a temporary file would be allowed by the folder.
        chmod(folder.path().c_str(), 0777);
        const std::string out = (folder / "out").string();
        const std::string command = program.command(inputs.path(), out);
        SCOPED_TRACE(command);
        // Expected modes: 022 gives 0644, 027 gives 0640, 077 gives 0600.
        for (const mode_t mask : {022, 027, 077}) {
            // Without this the second and third rounds would replace a file and keep its mode
            // instead of making a new one. Removing a missing file is no error.
            fs::remove(folder / "out");
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "umask %03o; ", mask);
            const Outcome made = run(prefix + command);
            ASSERT_EQ(made.status, 0) << (made.errorLines.empty() ? "" : made.errorLines[0]);
            EXPECT_EQ(modeOf(folder / "out") & 07777, 0666 & ~mask) << "under umask " << prefix;
            EXPECT_TRUE(looksWritten(program, inputs.path(), readAll(folder / "out")));
        }
        // A new file under umask 077 would get 0600, so 0604 can only come from the file that
        // stood there.
        writeText(folder / "out", "old", 0604);
        ASSERT_EQ(run("umask 077; " + command).status, 0);
        EXPECT_EQ(modeOf(folder / "out") & 07777, 0604u) << "the replaced file lost its mode";
        EXPECT_TRUE(looksWritten(program, inputs.path(), readAll(folder / "out")));

        // No write bit for anyone, so it holds both for the other uid and for an owner who isn't
        // root.
        writeText(folder / "out", "old", 0444);
        expectRefusal(run(asNobody() + command), program.name, out, std::strerror(EACCES));
        EXPECT_EQ(readAll(folder / "out"), "old");
        EXPECT_EQ(modeOf(folder / "out") & 07777, 0444u);
        EXPECT_EQ(folder.names(), std::set<std::string>{"out"}) << "a temporary file was left";
    }
}

// A full disk, made in a mount namespace of the command's own: a small
// file system over the output folder, filled before the program runs.
TEST_F(WriterCommands, AFullDiskIsSaidAndLeavesNothing) {
    // Asks for the namespace with a command that does nothing else, since making one takes rights
    // the caller may lack.
    if (run("unshare --mount true").status != 0) GTEST_SKIP() << "cannot make a mount namespace here";
    for (const Program& program : kPrograms) {
        const Folder folder;
        const std::string out = (folder / "out").string();
        const std::string command = program.command(inputs.path(), out);
        SCOPED_TRACE(command);
        // cat runs out of room, its message goes into the filler rather than to stderr, where it
        // would count as a second error line, and `|| true` lets the chain go on. The status is
        // saved before ls overwrites it. The listing is written outside the mount, because the
        // file system vanishes with the namespace.
        const std::string full = "mount -t tmpfs -o size=64k tmpfs " + quoted(folder.path()) + " && " +
                                 "{ cat " + quoted(inputs / "filler") + " > " + quoted(folder / "filler") +
                                 " 2>&1 || true; } && " + command + "; status=$?; ls -A " + quoted(folder.path()) +
                                 " > " + quoted(inputs / "logs" / "left.txt") + "; exit $status";
        const Outcome result = run("unshare --mount sh -c " + quoted(full));
        expectRefusal(result, program.name, out, std::strerror(ENOSPC));
        // ls -A lists dot files too, so a hidden temporary file would show.
        EXPECT_EQ(readAll(inputs / "logs" / "left.txt"), "filler\n") << "a file or a temporary file was left";
    }
}

// No program replaces a file it reads, however the output names it.
TEST_F(WriterCommands, AnOutputThatIsAnInputIsRefused) {
    const fs::path in = inputs.path();
    fs::create_hard_link(in / "input.txt", in / "hard.txt");
    // An archive holding a member of its own name.
    ASSERT_EQ(run(std::string(VROK_RAR) + " " + quoted(in / "self.rar") + " -n self.rar " + quoted(in / "input.txt"))
                  .status,
              0);
    const struct {
        const char* program;
        std::string command;
        fs::path input;
        std::string out;
    } cases[] = {
        {"vrok-rar", std::string(VROK_RAR) + " " + quoted(in / "input.txt") + " " + quoted(in / "input.txt"),
         in / "input.txt", (in / "input.txt").string()},
        {"vrok-rar",
         std::string(VROK_RAR) + " " + quoted(in / "logs" / ".." / "input.txt") + " " + quoted(in / "image.raw") +
             " " + quoted(in / "input.txt"),
         in / "input.txt", (in / "logs" / ".." / "input.txt").string()},
        {"vrok-rar", std::string(VROK_RAR) + " " + quoted(in / "hard.txt") + " " + quoted(in / "input.txt"),
         in / "input.txt", (in / "hard.txt").string()},
        {"vrok-assets",
         std::string(VROK_ASSETS) + " raw2png " + quoted(in / "image.raw") + " 8 3 " + quoted(in / "image.raw"),
         in / "image.raw", (in / "image.raw").string()},
        {"vrok-assets", std::string(VROK_ASSETS) + " png2raw " + quoted(in / "image.png") + " " + quoted(in / "image.png"),
         in / "image.png", (in / "image.png").string()},
        {"vrok-assets",
         std::string(VROK_ASSETS) + " extract " + quoted(in / "self.rar") + " self.rar --force -o " + quoted(in),
         in / "self.rar", in.string() + "/self.rar"},
        {"vrok-tune-render",
         std::string(VROK_TUNE_RENDER) + " " + quoted(in / "show" / "zavora.xm") + " " +
             quoted(in / "show" / "zavora.xm"),
         in / "show" / "zavora.xm", (in / "show" / "zavora.xm").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string before = readAll(c.input);
        const Outcome result = run(c.command);
        EXPECT_EQ(result.status, 1);
        ASSERT_EQ(result.errorLines.size(), 1u);
        EXPECT_EQ(result.errorLines[0].find(std::string(c.program) + ": cannot write " + c.out + ": it is the input "),
                  0u)
            << result.errorLines[0];
        EXPECT_EQ(readAll(c.input), before) << "the input was replaced";
    }
}

// extract writes below its folder as every writer does: whatever stands at a
// member's name is touched only with --force, and then a device or FIFO is
// written into, a socket refused.
TEST_F(WriterCommands, ExtractTouchesWhatStandsOnlyWithForce) {
    // Kept in logs, so the folder extracted into holds only the member.
    const fs::path archive = inputs / "logs" / "one.rar";
    ASSERT_EQ(run(std::string(VROK_RAR) + " " + quoted(archive) + " -n member.raw " + quoted(inputs / "input.txt"))
                  .status,
              0);
    const Folder probe("probe");
    const bool devices = makeDevice(probe / "dev", S_IFCHR, nullDevice());
    const struct {
        const char* what;
        bool (*make)(const fs::path& at);
        bool needsDevices;
        const char* refusal;  // with --force; empty: written into
    } cases[] = {
        {"a FIFO", [](const fs::path& at) { return mkfifo(at.c_str(), 0644) == 0; }, false, ""},
        {"a character device", [](const fs::path& at) { return makeDevice(at, S_IFCHR, nullDevice()); }, true, ""},
        {"a socket", [](const fs::path& at) { return makeSocket(at); }, false, "a socket stands there"},
    };
    for (const auto& c : cases) {
        if (c.needsDevices && !devices) continue;
        SCOPED_TRACE(c.what);
        const Folder folder;
        const fs::path at = folder / "member.raw";
        ASSERT_TRUE(c.make(at));
        // Taken before either run, to be compared with what stands there at the end.
        const mode_t type = modeOf(at) & S_IFMT;
        const std::string extract =
            std::string(VROK_ASSETS) + " extract " + quoted(archive) + " member.raw -o " + quoted(folder.path());
        // Without --force the answer is the same for all three, the socket included: that
        // something exists is reported, not its kind.
        expectRefusal(run(extract), "vrok-assets", at.string(), "it exists (--force replaces it)");
        // Attached only for the forced run; the refused run before it had no reader, so a plain
        // open of the FIFO for writing would have waited there.
        FifoReader reader(type == S_IFIFO ? at : folder / "no-fifo");
        const Outcome forced = run(extract + " --force");
        const std::string read = reader.stop();
        if (*c.refusal != '\0') {
            expectRefusal(forced, "vrok-assets", at.string(), c.refusal);
        } else {
            EXPECT_EQ(forced.status, 0) << (forced.errorLines.empty() ? "" : forced.errorLines[0]);
            if (type == S_IFIFO) {
                // The whole content of input.txt, so nothing may be added or lost on the way
                // through the archive.
                EXPECT_EQ(read, "the input");
            }
        }
        EXPECT_EQ(modeOf(at) & S_IFMT, type) << "what stood there was replaced";
        EXPECT_EQ(folder.names(), std::set<std::string>{"member.raw"});
    }
    if (!devices) GTEST_SKIP() << "FIFO and socket checked; cannot make device nodes here";
}

}  // namespace

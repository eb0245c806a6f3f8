// The two commands as a user runs them: exit codes and one-line errors.
#include "assets/Archive.h"

#include "AssetTestSupport.h"

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>

using namespace assettest;

namespace {

// status holds the exit code, or -1 when the command did not exit normally; err holds all it wrote
// to standard error.
struct Outcome {
    int status;
    std::string err;
};

// Runs the command through the shell, drops its standard output and reads its standard error back
// from a file. The file name is the same for every call in one test and the shell truncates it
// each time, so the text is read before returning.
Outcome runCommand(const std::string& command) {
    std::string errPath = tempPath("command_err.txt");
    int raw = std::system((command + " >/dev/null 2>" + errPath).c_str());
    Bytes err = readBytes(errPath);
    // std::system gives a wait status, not an exit code. A command ended by a signal becomes -1,
    // which matches none of the codes 0, 1 and 2 expected below.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(err.begin(), err.end())};
}

// Single quotes keep spaces and special characters from the shell. The text itself must hold no
// single quote, as that would end the quoting.
std::string shellQuoted(const std::string& text) { return "'" + text + "'"; }

TEST(Commands, VrokRarWritesFilesUnderTheirOwnOrGivenNames) {
    std::string a = tempPath("cmd_a.raw"), b = tempPath("cmd_b.w"), out = tempPath("cmd.rar");
    writeBytes(a, bytesOf("AAAA"));
    writeBytes(b, bytesOf("1 Mesh"));
    Outcome made = runCommand(std::string(VROK_RAR) + " " + shellQuoted(out) + " " + shellQuoted(a) +
                              " -n folder/tunnel.w " + shellQuoted(b));
    ASSERT_EQ(made.status, 0) << made.err;
    // Without -n the member is named after the file alone, its folders dropped, so it is found by
    // the last part of the input path.
    ArchiveBlock first = loadFromArchive(std::filesystem::path(a).filename().c_str(), out.c_str());
    // The name given was "folder/tunnel.w"; the lookup treats the separator and an underscore as
    // equal.
    ArchiveBlock second = loadFromArchive("folder_tunnel.w", out.c_str());
    ASSERT_NE(first.data, nullptr);
    ASSERT_NE(second.data, nullptr);
    EXPECT_EQ(std::string(second.data.get(), second.data.get() + second.size), "1 Mesh");
}

TEST(Commands, HelpSucceedsAndMistakesGiveOneLine) {
    EXPECT_EQ(runCommand(std::string(VROK_RAR) + " --help").status, 0);
    EXPECT_EQ(runCommand(std::string(VROK_ASSETS) + " --help").status, 0);
    // Failures at run time: status 1.
    const std::string failures[] = {
        std::string(VROK_RAR) + " " + shellQuoted(tempPath("x.rar")) + " " + shellQuoted(tempPath("no_such_input")),
        std::string(VROK_RAR) + " " + shellQuoted(tempPath("x.rar")) + " " + shellQuoted(::testing::TempDir()),
        std::string(VROK_RAR) + " " + shellQuoted(tempPath("x.rar")) + " /dev/zero",
        std::string(VROK_ASSETS) + " list " + shellQuoted(tempPath("no_such_archive.rar")),
    };
    // The inputs are a missing file, a folder, an endless device and a missing archive. Exactly
    // one newline means the message is neither absent nor spread over several lines.
    for (const std::string& command : failures) {
        Outcome outcome = runCommand(command);
        EXPECT_EQ(outcome.status, 1) << command;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << command << ": " << outcome.err;
    }
    // Command lines the programs cannot use: status 2.
    const std::string usageErrors[] = {
        std::string(VROK_RAR),
        std::string(VROK_RAR) + " " + shellQuoted(tempPath("x.rar")) + " -n name",
        std::string(VROK_ASSETS) + " frobnicate",
    };
    // In order: no arguments at all, -n with a name but no file after it, and an unknown command.
    for (const std::string& command : usageErrors) {
        Outcome outcome = runCommand(command);
        EXPECT_EQ(outcome.status, 2) << command;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << command << ": " << outcome.err;
    }
}

}  // namespace

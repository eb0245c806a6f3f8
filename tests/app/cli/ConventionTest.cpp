// Every program the build makes, run as a user runs it: --help and
// --version answer on standard output with status 0; a command line the
// program cannot use is one line on standard error, starting with the
// program's name and ending in a hint to --help, with status 2; a word that
// starts with '-' is never taken for a file name unless it follows "--".
#include "BuiltPrograms.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one run of a program left behind, filled in by run() and judged by the tests. Both streams
// are kept whole, because the tests check the stream that must stay empty as well as the one that
// answers.
struct Outcome {
    int status = -1;  // the exit code; -1 when the program did not exit
    std::string out;
    std::string err;
};

// Binary mode keeps every byte as written. A file that cannot be opened gives an empty string, not
// an error.
std::string slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Makes one shell word of any text. A single quote cannot be escaped inside single quotes, so each
// one closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'. A
// leading '-' passes through unchanged, as the tests need.
std::string quoted(const std::string& word) {
    std::string text = "'";
    for (const char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// An unknown name fails the test but does not stop it. The first entry is returned only so that
// the reference is valid, so the table must not be empty.
const BuiltProgram& program(const std::string& name) {
    for (const BuiltProgram& built : kBuiltPrograms)
        if (name == built.name) return built;
    ADD_FAILURE() << "no program " << name;
    return kBuiltPrograms[0];
}

class Convention : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs the tests of this file side by side: one folder each.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / ("cli-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        // The captured output goes beside work, not into it, so made() sees only what the tests
        // and the programs put there.
        fs::create_directories(dir / "work");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `name` with `args` in an empty working folder, without a display
    // (a program that wrongly started a show or a window fails there rather
    // than opening one); `timeout` ends one that would hang.
    Outcome run(const std::string& name, const std::vector<std::string>& args) {
        // The folder is not emptied between runs of one test: what write() or an earlier run left
        // is there for the next one.
        std::string command = "cd " + quoted((dir / "work").string()) +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout -k 5 120 " +
                              quoted(program(name).path);
        for (const std::string& arg : args) command += " " + quoted(arg);
        // With standard input at its end from the start, a program that reads it gets end of file
        // instead of waiting. Both output files are truncated by each run.
        command += " < /dev/null > " + quoted((dir / "out").string()) + " 2> " + quoted((dir / "err").string());
        const int raw = std::system(command.c_str());
        Outcome result;
        // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as
        // 512, so the macros must decode it.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // 124 is what timeout returns when the time ran out, 137 is 128 + 9, the sign of a process
        // ended by SIGKILL, which -k 5 sends five seconds after the first signal.
        if (result.status == 124 || result.status == 137) result.status = -1;  // ended by timeout
        result.out = slurp(dir / "out");
        result.err = slurp(dir / "err");
        return result;
    }

    // Links are not followed, so a dangling link counts as made too. An error other than "not
    // found" also counts as made, so it cannot hide a file from the checks.
    bool made(const std::string& name) const {
        std::error_code ignored;
        return fs::symlink_status(dir / "work" / name, ignored).type() != fs::file_type::not_found;
    }
    void write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next program starts.
        std::ofstream(dir / "work" / name, std::ios::binary) << bytes;
    }

    // One line on stderr, nothing on stdout, status 2, the line naming the
    // program and ending in the hint.
    static void expectUsageError(const std::string& name, const Outcome& result, const std::string& what) {
        EXPECT_EQ(result.status, 2) << what << "\n" << result.err;
        EXPECT_EQ(result.out, "") << what;
        // Together with the hint below, which ends in the newline, one newline in all means one
        // complete line with nothing after it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << what << ": " << result.err;
        // rfind with position 0 looks only at the start of the text, so this is a prefix test.
        EXPECT_EQ(result.err.rfind(name + ": ", 0), 0u) << what << ": " << result.err;
        const std::string hint = " (try '" + name + " --help')\n";
        // The size is compared first because the subtraction would wrap for a shorter text. For
        // vrok the hint has 21 characters, and the line must be longer than that.
        EXPECT_TRUE(result.err.size() > hint.size() &&
                    result.err.compare(result.err.size() - hint.size(), hint.size(), hint) == 0)
            << what << ": " << result.err;
    }

    // Holds work and the two captured streams, from SetUp to TearDown.
    fs::path dir;
};

// Labels a case in failure messages. The words are not quoted, so the result is not meant for a
// shell.
std::string joined(const std::string& name, const std::vector<std::string>& args) {
    std::string text = name;
    for (const std::string& arg : args) text += " " + arg;
    return text;
}

TEST_F(Convention, EveryProgramAnswersHelpAndVersion) {
    for (const BuiltProgram& built : kBuiltPrograms) {
        const std::string name = built.name;
        for (const char* help : {"--help", "-h"}) {
            const Outcome answered = run(name, {help});
            EXPECT_EQ(answered.status, 0) << name << " " << help << "\n" << answered.err;
            // The space after the name makes it match as a whole: the usage of vrok-render would
            // not pass for that of vrok.
            EXPECT_EQ(answered.out.rfind("usage: " + name + " ", 0), 0u) << name << " " << help << ":\n" << answered.out;
            EXPECT_EQ(answered.err, "") << name << " " << help;
        }
        const Outcome version = run(name, {"--version"});
        EXPECT_EQ(version.status, 0) << name << "\n" << version.err;
        EXPECT_EQ(version.out, name + " " + VROK_VERSION + "\n") << name;
        EXPECT_EQ(version.err, "") << name;
        // Wherever it stands before "--", and whatever follows.
        const Outcome late = run(name, {"--frobnicate", "--version"});
        EXPECT_EQ(late.status, 0) << name;
        EXPECT_EQ(late.out, name + " " + VROK_VERSION + "\n") << name;
    }
}

TEST_F(Convention, AnUnknownOptionIsAUsageError) {
    for (const BuiltProgram& built : kBuiltPrograms) {
        const Outcome result = run(built.name, {"--frobnicate"});
        expectUsageError(built.name, result, std::string(built.name) + " --frobnicate");
        // The common check does not look at the reason given, so the offending word is looked for
        // here.
        EXPECT_NE(result.err.find("--frobnicate"), std::string::npos) << result.err;
    }
}

// A word starting with '-' where a file name could stand: refused, and no
// file of that name appears. `-V` does not start the show.
TEST_F(Convention, AWordStartingWithADashIsNoFileName) {
    // The inputs with a dash really exist, so opening them could succeed; a refusal has to come
    // from the form of the word.
    write("a.txt", "A");
    write("-a.rar", "Rar!");
    write("-t.xm", "tune");
    // An empty mustNotAppear means there is no file to look for. Otherwise it is the file or
    // folder a program would create if it took the word as a name, or its proper output when an
    // input is the bad word, as out.rar for -a.txt.
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* mustNotAppear;
    } cases[] = {
        {"vrok", {"-V"}, ""},
        {"vrok", {"--", "-V"}, ""},
        {"vrok", {"show"}, ""},
        {"vrok-render", {"--time", "5", "--out", "-frame.png"}, "-frame.png"},
        {"vrok-render", {"--video", "--fps", "30"}, "--fps"},
        {"vrok-render", {"--frames", "-frames"}, "-frames"},
        {"vrok-render", {"--time", "5", "--", "x.png"}, "x.png"},
        {"vrok-view", {"-paused"}, ""},
        {"vrok-view", {"--paused", "--", "-x"}, ""},
        {"vrok-assets", {"list", "-a.rar"}, ""},
        {"vrok-assets", {"extract", "-a.rar", "name"}, "name"},
        {"vrok-assets", {"extract", "a.rar", "name", "-o", "-out"}, "-out"},
        {"vrok-assets", {"png2raw", "-in.png", "out.raw"}, "out.raw"},
        {"vrok-rar", {"-out.rar", "a.txt"}, "-out.rar"},
        {"vrok-rar", {"out.rar", "-a.txt"}, "out.rar"},
        {"vrok-content", {"-out"}, "-out"},
        {"vrok-content", {"--icon", "-icon.png"}, "-icon.png"},
        {"vrok-content", {"--preview", "-previews"}, "-previews"},
        {"vrok-tune-render", {"-t.xm"}, ""},
        {"vrok-tune-render", {"a.xm", "-out.wav"}, "-out.wav"},
        {"vrok-xm-test-tune", {"-t2.xm"}, "-t2.xm"},
        {"vrok-bench", {"-x"}, ""},
        {"vrok-bench-clock", {"-5"}, ""},
        {"vrok-render-es", {"--size", "64x48", "--time", "5", "--out", "-frames"}, "-frames"},
        {"vrok-render-gl", {"--dir", "-show", "--bench", "64x48"}, ""},
    };
    for (const auto& c : cases) {
        const Outcome result = run(c.program, c.args);
        expectUsageError(c.program, result, joined(c.program, c.args));
        if (*c.mustNotAppear != '\0') {
            EXPECT_FALSE(made(c.mustNotAppear)) << joined(c.program, c.args);
        }
    }
    // --version answers, and no archive is written under its name.
    const Outcome version = run("vrok-rar", {"--version", "a.txt"});
    EXPECT_EQ(version.status, 0);
    EXPECT_FALSE(made("--version"));
}

// After "--" every word is a file name, even one that starts with '-'.
TEST_F(Convention, AfterTwoDashesEveryWordIsAFileName) {
    write("a.txt", "A");
    // The order matters, since later steps read what earlier ones wrote: list opens the -out.rar
    // of the first step, and vrok-tune-render plays the -t.xm made by vrok-xm-test-tune.
    const struct {
        const char* program;
        std::vector<std::string> args;
        const char* mustAppear;
    } steps[] = {
        {"vrok-rar", {"--", "-out.rar", "a.txt"}, "-out.rar"},
        {"vrok-rar", {"-n", "b.txt", "--", "--help.rar", "a.txt"}, "--help.rar"},
        {"vrok-assets", {"list", "--", "-out.rar"}, ""},
        {"vrok-xm-test-tune", {"--", "-t.xm"}, "-t.xm"},
        {"vrok-xm-test-tune", {"--", "--help"}, "--help"},
        {"vrok-tune-render", {"--", "-t.xm", "-t.wav"}, "-t.wav"},
        {"vrok-content", {"--icon", "--", "-icon.png"}, "-icon.png"},
    };
    for (const auto& step : steps) {
        const Outcome result = run(step.program, step.args);
        EXPECT_EQ(result.status, 0) << joined(step.program, step.args) << "\n" << result.err;
        // Status 0 alone would not do, because a program that took --help as an option also ends
        // with 0. The missing usage text and the file of that name tell the two apart.
        EXPECT_EQ(result.out.find("usage:"), std::string::npos) << joined(step.program, step.args);
        if (*step.mustAppear != '\0') {
            EXPECT_TRUE(fs::is_regular_file(dir / "work" / step.mustAppear)) << step.mustAppear;
        }
    }
    // Shows that the archive has the right member, and not merely that a file with its name
    // exists.
    const Outcome listed = run("vrok-assets", {"list", "--", "-out.rar"});
    EXPECT_NE(listed.out.find("a.txt"), std::string::npos) << listed.out;
}

// Numbers that wrap, times past the show's last frame, counts out of range,
// values missing, words too many: each a usage error, before any work.
TEST_F(Convention, BadValuesAreUsageErrors) {
    // The large numbers would look valid if cut to 32 bits: 4294967936 is 2^32 + 640, 4294967326
    // is 2^32 + 30 and 4294967297 is 2^32 + 1. They must be refused for their full value. 122000
    // is the first time past the last frame, so it tests the limit itself.
    const struct {
        const char* program;
        std::vector<std::string> args;
    } cases[] = {
        {"vrok-render", {"--time", "122000"}},
        {"vrok-render", {"--time", "200000"}},
        {"vrok-render", {"--time", "4294967295"}},
        {"vrok-render", {"--time", "4294967296"}},
        {"vrok-render", {"--time", "5", "--size", "4294967936x480"}},
        {"vrok-render", {"--time", "5", "--size", "640x4294967776"}},
        {"vrok-render", {"--null", "--fps", "4294967326"}},
        {"vrok-render", {"--null", "--from", "122000"}},
        {"vrok-render", {"--null", "--to", "4294967296"}},
        {"vrok-render", {"--time"}},
        {"vrok-render", {"--time", "5", "frame.png"}},
        {"vrok-render", {}},
        {"vrok-view", {"--from", "122000"}},
        {"vrok-view", {"--from", "4294967295"}},
        {"vrok-view", {"--size", "4294967936x480"}},
        {"vrok-view", {"--size", "+640x480"}},
        {"vrok-view", {"--from"}},
        {"vrok-view", {"stray"}},
        {"vrok-assets", {}},
        {"vrok-assets", {"frobnicate"}},
        {"vrok-assets", {"list"}},
        {"vrok-assets", {"list", "a.rar", "b.rar"}},
        {"vrok-assets", {"extract", "a.rar"}},
        {"vrok-assets", {"extract", "a.rar", "name", "-o"}},
        {"vrok-assets", {"raw2png", "a.raw", "4294967360", "3", "a.png"}},
        {"vrok-assets", {"raw2png", "a.raw", "64", "4294967299", "a.png"}},
        {"vrok-assets", {"raw2png", "a.raw", "64", "2", "a.png"}},
        {"vrok-rar", {}},
        {"vrok-rar", {"out.rar"}},
        {"vrok-rar", {"out.rar", "-n"}},
        {"vrok-rar", {"out.rar", "a.txt", "-n", "name"}},
        {"vrok-content", {}},
        {"vrok-content", {"--icon"}},
        {"vrok-content", {"--icon", "a.png", "b.png"}},
        {"vrok-content", {"a", "b"}},
        {"vrok-tune-render", {}},
        {"vrok-tune-render", {"a.xm", "b.wav", "c.png", "d"}},
        {"vrok-xm-test-tune", {}},
        {"vrok-xm-test-tune", {"a.xm", "b.xm"}},
        {"vrok-bench", {}},
        {"vrok-bench", {"frobnicate"}},
        {"vrok-bench", {"soak"}},
        {"vrok-bench", {"soak", "0"}},
        {"vrok-bench", {"soak", "4294967297"}},
        {"vrok-bench", {"scenes", "4294967936x480"}},
        {"vrok-bench", {"scenes", "8x8"}},
        {"vrok-bench", {"header", "extra"}},
        {"vrok-bench-clock", {"0"}},
        {"vrok-bench-clock", {"4294967316"}},
        {"vrok-bench-clock", {"2.5"}},
        {"vrok-bench-clock", {"5", "6"}},
        {"vrok-render-es", {"--size", "4294967936x480", "--time", "5", "--out", "o"}},
        {"vrok-render-es", {"--size", "64x48", "--time", "122000", "--out", "o"}},
        {"vrok-render-gl", {"--bench", "8x8"}},
        {"vrok-render-gl", {"--size", "64x48", "--time", "5"}},
        {"vrok-render-gl", {"--size", "64x48", "--time", "5", "--out", "o", "stray"}},
    };
    for (const auto& c : cases) expectUsageError(c.program, run(c.program, c.args), joined(c.program, c.args));
    // All the cases ran in the same folder, so one look after the loop covers every run.
    for (const char* name : {"frame.png", "out.rar", "a.png", "a.xm", "b.xm"})
        EXPECT_FALSE(made(name)) << name;
}

}  // namespace

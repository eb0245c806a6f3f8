// The show itself (build/vrok, SDL and GTK back end) started in bad
// environments, as a user might start it: each ends as the Parts say (exit
// code 0, the message of the failure, log.txt empty unless the show ran) or
// with one clear line, and never with a crash, a hang or a half-written file.
// The settings dialog cannot open without a display, so the defaults are used.
#include "assets/RarFormat.h"
#include "platform/DataFile.h"
#include "tests/support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Every run here ends at start-up, or is ended by its test after a few
// seconds: one still going after this hangs on a special file, and is killed.
constexpr auto kPatience = std::chrono::seconds(15);

struct ShowRun {
    bool ended = false;   // within kPatience
    bool exited = false;  // by exit(), not by a signal
    int code = -1;
    std::vector<std::string> errorLines;
    std::string log;  // log.txt afterwards
    bool logExists = false;
};

std::string slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) /
              ("environment-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(fs::exists(fs::path(VROK_RUN_DIR) / "ridazu.rar"))
            << "the show's content is built into " << VROK_RUN_DIR;
        fs::copy_file(fs::path(VROK_RUN_DIR) / "ridazu.rar", dir / "ridazu.rar");
        fs::copy_file(fs::path(VROK_RUN_DIR) / "zavora.xm", dir / "zavora.xm");
    }

    void TearDown() override { fs::remove_all(dir); }

    // Starts the show in `dir` with the environment changed as asked (an
    // empty value removes the variable). `whileRunning`, when given, is
    // called with the process id once log.txt exists.
    ShowRun start(const std::vector<std::pair<std::string, std::string>>& changes,
                  const std::function<void(pid_t)>& whileRunning = {}) {
        // Later changes of a name win over earlier ones.
        std::map<std::string, std::string> values;
        for (char** v = environ; *v != nullptr; ++v) {
            const std::string entry = *v;
            const std::size_t equals = entry.find('=');
            if (equals != std::string::npos) values[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
        for (const auto& [name, value] : changes) {
            if (value.empty())
                values.erase(name);
            else
                values[name] = value;
        }
        std::vector<std::string> variables;
        for (const auto& [name, value] : values) variables.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);

        const fs::path errors = dir / "stderr.txt";
        const std::string shell =
            "cd \"" + dir.string() + "\" && exec \"" + VROK_SHOW + "\" 2> \"" + errors.string() + "\"";
        const char* argv[] = {"/bin/sh", "-c", shell.c_str(), nullptr};
        pid_t pid = 0;
        ShowRun run;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), envp.data()) != 0)
            return run;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        bool poked = !whileRunning;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                run.ended = true;
                break;
            }
            if (!poked && fs::exists(dir / "log.txt")) {
                whileRunning(pid);
                poked = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!run.ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        run.exited = WIFEXITED(status);
        run.code = run.exited ? WEXITSTATUS(status) : -1;
        std::istringstream text(slurp(errors));
        for (std::string line; std::getline(text, line);) run.errorLines.push_back(line);
        run.logExists = fs::is_regular_file(dir / "log.txt");
        run.log = slurp(dir / "log.txt");
        return run;
    }

    // Offscreen video (no display, so no dialog) and sound into nothing.
    static std::vector<std::pair<std::string, std::string>> quietMachine() {
        return {
            {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    }

    fs::path dir;
};

void expectEndedAtStartUpWith(const ShowRun& run, const std::string& line) {
    ASSERT_TRUE(run.ended) << "the show hung: killed after " << kPatience.count() << " s";
    ASSERT_TRUE(run.exited) << "the show died by a signal";
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.errorLines.size(), 1u) << "one clear line expected";
    EXPECT_EQ(run.errorLines[0], line);
    EXPECT_TRUE(run.logExists);
    EXPECT_EQ(run.log, "") << "no timing line for a show that never ran";
}

TEST_F(Environment, StartUpFailuresEndWithTheirMessage) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> changes;
        std::function<void(const fs::path&)> spoil;
        const char* line;
    } cases[] = {
        {"no sound device", {{"SDL_AUDIODRIVER", "no-such-device"}}, nullptr, "error: Problem Initializing Music"},
        {"no display",
         {{"SDL_VIDEODRIVER", ""}},
         nullptr,
         "Error: pixelformat (no display: DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"no tune", {}, [](const fs::path& d) { fs::remove(d / "zavora.xm"); }, "error: Problem Initializing Music"},
        {"a damaged tune",
         {},
         [](const fs::path& d) { std::ofstream(d / "zavora.xm") << "Extended Module: no"; },
         "error: Problem Initializing Music"},
        {"a folder as the tune",
         {},
         [](const fs::path& d) { fs::remove(d / "zavora.xm"), fs::create_directory(d / "zavora.xm"); },
         "error: Problem Initializing Music"},
        {"a FIFO as the tune",
         {},
         [](const fs::path& d) { fs::remove(d / "zavora.xm"), specialfiles::makeFifo((d / "zavora.xm").string()); },
         "error: Problem Initializing Music"},
        {"a tune followed by more than a module may hold",
         {},
         [](const fs::path& d) { fs::resize_file(d / "zavora.xm", kMaxModuleBytes + 1); },
         "error: Problem Initializing Music"},
        {"no archive",
         {},
         [](const fs::path& d) { fs::remove(d / "ridazu.rar"); },
         "error: missing or damaged: ridazu.rar"},
        {"a FIFO as the archive",
         {},
         [](const fs::path& d) { fs::remove(d / "ridazu.rar"), specialfiles::makeFifo((d / "ridazu.rar").string()); },
         "error: missing or damaged: ridazu.rar"},
        {"the archive's marker alone",
         {},
         [](const fs::path& d) { fs::resize_file(d / "ridazu.rar", sizeof rarfmt::kMarker); },
         "error: missing or damaged: ridazu.rar"},
        {"a folder as the archive",
         {},
         [](const fs::path& d) { fs::remove(d / "ridazu.rar"), fs::create_directory(d / "ridazu.rar"); },
         "error: missing or damaged: ridazu.rar"},
        {"an archive cut short",
         {},
         [](const fs::path& d) {
             // In the middle of the title's glow picture, the third member loaded.
             const std::string bytes = slurp(d / "ridazu.rar");
             const rarfmt::Listing listing =
                 rarfmt::listArchive(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
             for (const rarfmt::FileHeader& member : listing.members)
                 if (member.name == "texture_titre_glow.raw")
                     fs::resize_file(d / "ridazu.rar", member.offset + member.headSize + member.packSize / 2);
         },
         "error: missing or damaged: texture_titre_glow.raw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "log.txt");
        if (c.spoil) c.spoil(dir);
        auto changes = quietMachine();
        changes.insert(changes.end(), c.changes.begin(), c.changes.end());
        expectEndedAtStartUpWith(start(changes), c.line);
        SetUp();  // content as it was, for the next case
    }
}

// A device at a data file's name is refused unread, like any file that is
// not a regular one: no endless read, no exhausted memory.
TEST_F(Environment, DevicesAsDataFilesEndStartUpWithTheirMessage) {
    if (!specialfiles::makeZeroDevice((dir / "probe").string())) GTEST_SKIP() << "this process may not make a device";
    fs::remove(dir / "probe");
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"zavora.xm", "error: Problem Initializing Music"},
        {"ridazu.rar", "error: missing or damaged: ridazu.rar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove(dir / "log.txt");
        fs::remove(dir / c.file);
        ASSERT_TRUE(specialfiles::makeZeroDevice((dir / c.file).string()));
        expectEndedAtStartUpWith(start(quietMachine()), c.line);
        fs::remove(dir / c.file);
        SetUp();
    }
}

TEST_F(Environment, SigtermDuringStartUpOrTheShowEndsItInOrder) {
    for (const int afterMs : {200, 3000}) {
        SCOPED_TRACE(afterMs);
        fs::remove(dir / "log.txt");
        const ShowRun run = start(quietMachine(), [afterMs](pid_t pid) {
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            kill(pid, SIGTERM);
        });
        ASSERT_TRUE(run.ended) << "the show hung after SIGTERM";
        ASSERT_TRUE(run.exited) << "the show died by the signal instead of ending";
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(run.errorLines.empty()) << run.errorLines[0];
        // Ended like a closed window: the timing line of that moment. A
        // signal that comes before the window exists is taken like "Trick"
        // in the dialog: no show, an empty log.
        if (afterMs > 1000 || !run.log.empty()) {
            EXPECT_NE(run.log.find(" secondes"), std::string::npos) << run.log;
            EXPECT_LT(std::stoul(run.log), 10000u) << run.log;
        }
    }
}

TEST_F(Environment, ALogThatCannotBeWrittenLeavesTheShowRunning) {
    // As in a working directory that takes no new file: fopen of log.txt fails.
    fs::create_directory(dir / "log.txt");
    const ShowRun run = start(quietMachine(), [](pid_t pid) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        kill(pid, SIGTERM);
    });
    ASSERT_TRUE(run.ended);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.errorLines.empty());
    EXPECT_TRUE(fs::is_directory(dir / "log.txt"));
}

}  // namespace

// Running a tool as a user does, from the tests: its exit code and the lines
// it wrote to stderr.
#pragma once

#include "tests/support/ShellRun.h"

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct Outcome {
    int status = -1;  // the exit code; -1 when it did not exit
    std::vector<std::string> errorLines;
};

inline std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Runs `command` through the shell with stderr into `errors`; a run still
// going after `seconds` is a hang (see ShellRun.h).
inline Outcome runTool(const std::string& command, const std::filesystem::path& errors, unsigned seconds = 300) {
    Outcome outcome;
    outcome.status = shellrun::run(command + " 2> \"" + errors.string() + "\"", seconds);
    outcome.errorLines = fileLines(errors);
    return outcome;
}

/*
 * Sorts command-line words into answers, operands and one-line messages, and gives the exit status
 * for each. Messages of both kinds pass through failureLine, which escapes them, and go to
 * standard error. Help and version go to standard output, which is flushed before the status is
 * chosen, so a failed write ends in 1. Programs call answerHelpOrVersion before readOperands,
 * which would refuse --help as an unknown option.
 */
#include "app/cli/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {
namespace {

std::string oneLine(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // Unsigned, because where char is signed a byte from 0x80 up would be negative and count
        // as a control byte; UTF-8 names pass unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            line += "\\x";
            // High half first: a newline, 0x0a, gives digits 0 and a, so \x0a.
            line += kHex[byte >> 4];
            line += kHex[byte & 0xF];
        } else {
            line += c;
        }
    }
    return line;
}

// Flushes standard output; the exit status of what was written to it.
int finishOutput(const Program& program) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // The stream's error flag can come from an earlier write, with errno 0 by now; EIO then
    // supplies the reason.
    const int code = errno;
    return fail(program, std::string("cannot write to standard output: ") + std::strerror(code != 0 ? code : EIO));
}

}  // namespace

const char* version() { return VROK_VERSION; }

int printUsage(const Program& program) {
    std::fputs(program.usage, stdout);
    return finishOutput(program);
}

int answerHelpOrVersion(const Program& program, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // Words after this are operands, so `-- --help` returns -1.
        if (word == "--") break;
        if (word == "--help" || word == "-h") return printUsage(program);
        if (word == "--version") {
            std::printf("%s %s\n", program.name, version());
            return finishOutput(program);
        }
    }
    return -1;
}

std::string usageLine(const Program& program, std::string_view message) {
    return failureLine(program, message) + " (try '" + program.name + " --help')";
}

std::string failureLine(const Program& program, std::string_view message) {
    return std::string(program.name) + ": " + oneLine(message);
}

int usageError(const Program& program, std::string_view message) {
    std::fprintf(stderr, "%s\n", usageLine(program, message).c_str());
    return kUsageStatus;
}

int fail(const Program& program, std::string_view message) {
    std::fprintf(stderr, "%s\n", failureLine(program, message).c_str());
    return kFailureStatus;
}

bool isOptionWord(std::string_view word) { return !word.empty() && word[0] == '-'; }

bool checkFileValue(std::string_view option, std::string_view value, std::string& error) {
    if (value.empty()) {
        error = std::string(option) + " needs a file name";
        return false;
    }
    if (!isOptionWord(value)) return true;
    error = std::string(option) + " needs a file name, not " + std::string(value) + " (./" + std::string(value) +
            " names a file that starts with '-')";
    return false;
}

bool readOperands(int argc, const char* const* argv, std::vector<std::string>& operands, std::string& error) {
    // Once set, later words are kept as they stand: `-- -- -a` yields the operands "--" and "-a".
    // On failure, the operands read before the refused word stay in the vector.
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!operandsOnly && word == "--") {
            operandsOnly = true;
        } else if (!operandsOnly && isOptionWord(word)) {
            error = unexpectedWord(word);
            return false;
        } else {
            operands.emplace_back(word);
        }
    }
    return true;
}

std::string unexpectedWord(std::string_view word, bool afterDashes) {
    if (!afterDashes && isOptionWord(word)) return "unknown option " + std::string(word);
    return "unexpected argument " + std::string(word);
}

}  // namespace cli

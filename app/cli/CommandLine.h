// What every program's command line shares. --help (or -h) and --version
// answer on standard output with status 0. A command line the program
// cannot use is one line on standard error and status 2; a failure at run
// time is one line and status 1. Every such line starts with the program's
// name. A word that starts with '-' is an option, up to a word "--"; after
// it every word is an operand, which is the only way an operand (a file
// name, say) may start with '-'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr int kFailureStatus = 1;
inline constexpr int kUsageStatus = 2;

struct Program {
    const char* name;   // as users type it: "vrok-render"
    const char* usage;  // the text of --help, ending in a line end
};

// The project's version as the build knows it, e.g. "1.0.0".
const char* version();

// Answers --help, -h or --version when one stands among the words before
// "--" (argv[0] is the program): the usage, or "NAME VERSION", on standard
// output. Returns the exit status (0, or 1 when standard output cannot take
// it), or -1 when none of them was given.
int answerHelpOrVersion(const Program& program, int argc, const char* const* argv);
// The usage alone on standard output; the exit status as above.
int printUsage(const Program& program);

// "NAME: MESSAGE (try 'NAME --help')" and "NAME: MESSAGE", each one line:
// control bytes in MESSAGE (a newline in a file name) are shown as \xNN.
std::string usageLine(const Program& program, std::string_view message);
std::string failureLine(const Program& program, std::string_view message);
// That line and its line end on standard error; returns kUsageStatus.
int usageError(const Program& program, std::string_view message);
// That line and its line end on standard error; returns kFailureStatus.
int fail(const Program& program, std::string_view message);

// True for a word taken as an option where options may stand: it starts
// with '-' ("-" alone included: no program reads standard input by that name).
bool isOptionWord(std::string_view word);

// An option's value that names a file may not start with '-': that is
// almost always a forgotten value (`--out --time 5`). False with a usage
// message naming `option` then; ./-NAME reaches such a file.
[[nodiscard]] bool checkFileValue(std::string_view option, std::string_view value, std::string& error);

// The operands of a program that takes no options but --help and --version
// (answered before): every word of argv[1..argc) but the first "--". False
// with a usage message for a word that starts with '-' before that "--".
[[nodiscard]] bool readOperands(int argc, const char* const* argv, std::vector<std::string>& operands,
                                std::string& error);

// The usage message for a word the program does not take: an unknown
// option, or an operand where it takes none (or no more).
std::string unexpectedWord(std::string_view word, bool afterDashes = false);

}  // namespace cli

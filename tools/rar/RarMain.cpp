// vrok-rar: writes files into a new RAR 2.0 archive, each member stored.
#include "app/cli/CommandLine.h"
#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"
#include "tools/rar/RarWriter.h"

#include <string>
#include <vector>

namespace {

const cli::Program kProgram = {
    "vrok-rar",
    "usage: vrok-rar [--] OUT.rar [-n STORED_NAME] FILE...\n"
    "       vrok-rar --help | --version\n"
    "Writes each FILE as a stored member of a new RAR 2.0 archive, in the order given.\n"
    "The member's name is the file's own name, or STORED_NAME when -n comes before it\n"
    "('/' in a stored name is written as the folder separator '\\').\n"
    "  -n STORED_NAME   the stored name of the next FILE\n"
    "  --               every word after it is a file name, even one that starts with '-'\n"
    "  --help           print this and exit\n"
    "  --version        print the version and exit\n"};

// Cuts after the last slash: "dir/a.txt" gives "a.txt", and a path without a slash is kept whole.
// "dir/" gives an empty name, which storedNameProblem refuses later.
std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A stored member's size is a 32-bit field.
constexpr std::uint64_t kMaxMemberBytes = 0xFFFFFFFFu;

struct Input {
    std::string path;
    std::string storedName;
};

}  // namespace

int main(int argc, char** argv) {
    // A negative answer means neither --help nor --version was given; anything else is already the
    // exit code.
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    if (answered >= 0) return answered;
    // The command line first, whole: a usage error is found before any file is read.
    std::string out;
    std::vector<Input> inputs;
    // The name from -n that still waits for its FILE; empty means none is waiting.
    std::string storedName;
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (!operandsOnly && word == "--") {
            operandsOnly = true;
        } else if (!operandsOnly && word == "-n") {
            // An empty name is refused here because an empty storedName would read as no -n at
            // all. The word after -n is taken whatever it starts with.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return cli::usageError(kProgram, "-n needs a stored name");
            storedName = argv[++i];
        } else if (!operandsOnly && cli::isOptionWord(word)) {
            return cli::usageError(kProgram, cli::unexpectedWord(word));
        } else if (out.empty()) {
            // An empty `out` marks the archive as not yet named, so an empty word here would let
            // the next operand take its place.
            if (word.empty()) return cli::usageError(kProgram, "OUT.rar is an empty name");
            out = word;
        } else {
            // A waiting name serves one FILE and is then cleared: "-n a.txt x/b y/c" stores a.txt
            // and c.
            inputs.push_back({word, storedName.empty() ? baseName(word) : storedName});
            storedName.clear();
        }
    }
    if (!storedName.empty()) return cli::usageError(kProgram, "-n " + storedName + " is not followed by a FILE");
    if (out.empty()) return cli::usageError(kProgram, "expected OUT.rar and at least one FILE");
    if (inputs.empty()) return cli::usageError(kProgram, "no FILE given");
    // All names are checked before the first FILE is read, so a bad one costs no reading.
    for (const Input& input : inputs) {
        const std::string problem = rar::storedNameProblem(input.storedName);
        if (!problem.empty()) return cli::fail(kProgram, "cannot store " + input.path + " as " + input.storedName + ": " + problem);
    }
    // The archive replaces no file it is made of, whatever path names it.
    std::vector<std::string> paths;
    for (const Input& input : inputs) paths.push_back(input.path);
    std::string error;
    if (!outputIsNoInput(out, paths, error)) return cli::fail(kProgram, error);
    std::vector<rar::Member> members;
    for (const Input& input : inputs) {
        rar::Member member;
        member.name = input.storedName;
        // Every member is held in memory until the archive is written, so a FILE that cannot be
        // read ends the run before OUT.rar is touched.
        if (!readBoundedFile(input.path, kMaxMemberBytes, member.data, error)) return cli::fail(kProgram, error);
        members.push_back(std::move(member));
    }
    if (!rar::writeArchiveFile(out, members, &error)) return cli::fail(kProgram, error);
    return 0;
}

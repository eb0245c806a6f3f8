#include "tools/inspector/Inspector.h"

#include "tools/inspector/ShowVerdicts.h"

#include "assets/Archive.h"
#include "assets/MeshText.h"
#include "assets/RarFormat.h"
#include "assets/RarNames.h"
#include "assets/ShowMembers.h"

#include "app/cli/CommandLine.h"
#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iomanip>

namespace inspector {
namespace {

const cli::Program kProgram = {"vrok-assets", ""};

struct Command {
    const char* name;
    const char* usage;
    std::size_t leastOperands;  // with --all, exactly one
    std::size_t mostOperands;
    bool takesOutputOptions;  // -o DIR, --force and --all
    int (*run)(const Args& operands, const Options& options, std::ostream& out, std::ostream& err);
};

constexpr std::size_t kAny = static_cast<std::size_t>(-1);

// The commands that take no options.
template <int (*command)(const Args&, std::ostream&, std::ostream&)>
int withoutOptions(const Args& operands, const Options&, std::ostream& out, std::ostream& err) {
    return command(operands, out, err);
}

const Command kCommands[] = {
    {"list",
     "list ARCHIVE\n  Every member: name, size, packed size, method, version, CRC-32, and why the\n"
     "  show would refuse it.",
     1, 1, false, withoutOptions<listArchive>},
    {"extract",
     "extract ARCHIVE (NAME... | --all) [-o DIR] [--force]\n  Unpacks each member named as the show names it (case ignored, / \\ "
     "_ alike),\n"
     "  or with --all every member, to DIR/STORED_NAME (default DIR: .). Names\n"
     "  leaving DIR, and folders below DIR that are links, are refused; an\n"
     "  existing file is kept unless --force is given.",
     2, kAny, true, extractMembers},
    {"replace",
     "replace ARCHIVE NAME FILE\n  Rewrites ARCHIVE with the member NAME holding FILE's bytes, stored; every\n"
     "  other member stays byte for byte, in its place. For a raw image FILE may\n"
     "  be a PNG of its side, converted to its texel format.",
     3, 3, false, withoutOptions<replaceMember>},
    {"mesh", "mesh FILE.w\n  Counts, bounds and triangles of a mesh text, or why the show refuses it.", 1, 1, false,
     withoutOptions<inspectMesh>},
    {"raw2png",
     "raw2png RAW EDGE COMPONENTS OUT.png\n  A raw image (3 or 4 bytes a texel) as PNG, its last row at the top.",
     4, 4, false, withoutOptions<rawToPng>},
    {"png2raw",
     "png2raw IN.png OUT.raw\n  A square PNG as a raw image (RGB, or RGBA when it has alpha); prints\n"
     "  EDGE COMPONENTS.",
     2, 2, false, withoutOptions<pngToRaw>},
    {"shot2png",
     "shot2png SHOT WIDTH HEIGHT OUT.png\n  A screenshot as the show writes it (RGB, bottom row first, no header)\n"
     "  as PNG, the right way up.",
     4, 4, false, withoutOptions<shotToPng>},
    {"check",
     "check ARCHIVE\n  Every member the show loads is present, unpacks, and has the size its\n"
     "  scene needs (meshes: the text reads).",
     1, 1, false, withoutOptions<checkArchive>},
};

void printUsage(std::ostream& out) {
    out << "usage: vrok-assets COMMAND ARGS...   (vrok-assets COMMAND --help for one)\n"
           "       vrok-assets --help | --version\n";
    for (const Command& command : kCommands) out << "  " << command.usage << "\n";
    out << "A file name that starts with '-' follows '--': vrok-assets list -- -old.rar\n";
}

const char* methodName(std::uint8_t method) {
    static const char* const kNames[] = {"stored", "fastest", "fast", "normal", "good", "best"};
    if (method >= rarfmt::kMethodStored && method <= rarfmt::kMethodStored + 5)
        return kNames[method - rarfmt::kMethodStored];
    return "unknown";
}

// A stored name as it may safely reach a terminal: control bytes and bytes
// above ASCII (the name's code page is unknown) as \xNN.
std::string printableName(const std::string& name) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            shown += name[i];
            continue;
        }
        // A whole UTF-8 character past the C1 controls (U+00A0 on) stays as
        // it is; any other byte is shown by its value.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        const std::string character = length > 0 ? name.substr(i, length) : std::string();
        if (character.size() == length && length > 0 && rarfmt::isUtf8(character) &&
            !(length == 2 && byte == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0)) {
            shown += character;
            i += length - 1;
            continue;
        }
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xF];
    }
    return shown;
}

// Sizes take up to ten digits; every column keeps a space before it.
void printListHeader(std::ostream& out) {
    out << std::left << std::setw(28) << "name" << ' ' << std::right << std::setw(10) << "size" << ' ' << std::setw(10)
        << "packed"
        << "  method   ver  crc32\n";
}

// One member's line; `note` says why the show would not take it (empty: it would).
void printMember(std::ostream& out, const rarfmt::FileHeader& member, const std::string& note) {
    out << std::left << std::setw(28) << printableName(member.name) << ' ' << std::right << std::setw(10)
        << member.unpSize << ' ' << std::setw(10) << member.packSize << "  " << std::left << std::setw(8)
        << methodName(member.method) << std::right << std::setw(2) << member.unpVersion / 10 << "."
        << member.unpVersion % 10 << "  " << std::hex << std::setfill('0') << std::setw(8) << member.fileCrc << std::dec
        << std::setfill(' ');
    if (!note.empty()) out << "  (" << note << ")";
    out << "\n";
}

// --help (-h) or --version among the words before "--": the answer written.
bool answersHelpOrVersion(const Args& args, const char* commandUsage, std::ostream& out) {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--version") {
            out << kProgram.name << " " << cli::version() << "\n";
            return true;
        }
        if (arg == "--help" || arg == "-h") {
            if (commandUsage == nullptr)
                printUsage(out);
            else
                out << "usage: vrok-assets " << commandUsage << "\n";
            return true;
        }
    }
    return false;
}

// The operands and options of `command` in `args` (the words after its
// name); false with a usage message otherwise.
bool readWords(const Command& command, const Args& args, Args& operands, Options& options, std::string& error) {
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!operandsOnly && word == "--") {
            operandsOnly = true;
        } else if (!operandsOnly && command.takesOutputOptions && word == "-o") {
            if (i + 1 >= args.size()) {
                error = "-o needs a DIR";
                return false;
            }
            options.folder = args[++i];
            if (!cli::checkFileValue("-o", options.folder, error)) return false;
        } else if (!operandsOnly && command.takesOutputOptions && word == "--force") {
            options.force = true;
        } else if (!operandsOnly && command.takesOutputOptions && word == "--all") {
            options.all = true;
        } else if (!operandsOnly && cli::isOptionWord(word)) {
            error = std::string(command.name) + ": " + cli::unexpectedWord(word);
            return false;
        } else {
            operands.push_back(word);
        }
    }
    if (options.all ? operands.size() != 1
                    : operands.size() < command.leastOperands || operands.size() > command.mostOperands) {
        const std::string usage = command.usage;
        error = "expected " + usage.substr(0, usage.find('\n'));
        return false;
    }
    return true;
}

// What came of one name: the line for stdout, or the problem for stderr.
struct Report {
    std::string written;
    std::string problem;
};

// What stood in the way of a member, in words.
std::string damagedWhat(const ArchiveBlock& block, const std::string& archive) {
    return block.damaged == archive ? "the archive is damaged" : block.damaged + " is damaged";
}

// Writes one member the walk gave for `name`; the line for it (on `out`
// when written, on `err` when not) goes to `report`.
void extractOne(const std::string& archive, const std::string& name, ArchiveBlock block, const std::string& stored,
                const std::string& folder, bool replace, Report& report) {
    std::string problem;
    std::string relative = stored;
    for (char& c : relative)
        if (c == '\\') c = '/';
    if (block.data == nullptr) {
        problem = name + ": " +
                  (block.damaged.empty() ? "missing or damaged" : "not reachable, " + damagedWhat(block, archive)) +
                  " in " + archive;
    } else if (!safeStoredName(stored)) {
        problem = name + ": stored name " + printableName(stored) + " leaves the folder";
    } else {
        // Even with --force, never over the archive being read.
        std::string reason;
        if (!outputIsNoInput(folder + "/" + relative, {archive}, reason) ||
            !writeFileBelow(folder, relative, block.data.get(), block.size, replace, reason))
            problem = reason;
    }
    if (problem.empty())
        report.written = printableName(folder + "/" + relative) + " " + std::to_string(block.size);
    else
        report.problem = problem;
}

}  // namespace

int fail(std::ostream& err, const std::string& line) {
    err << cli::failureLine(kProgram, line) << "\n";
    return cli::kFailureStatus;
}

int usageError(std::ostream& err, const std::string& line) {
    err << cli::usageLine(kProgram, line) << "\n";
    return cli::kUsageStatus;
}

int run(const Args& args, std::ostream& out, std::ostream& err) {
    for (const Command& command : kCommands) {
        if (args.empty() || args[0] != command.name) continue;
        const Args rest(args.begin() + 1, args.end());
        if (answersHelpOrVersion(rest, command.usage, out)) return 0;
        Args operands;
        Options options;
        std::string error;
        if (!readWords(command, rest, operands, options, error)) return usageError(err, error);
        return command.run(operands, options, out, err);
    }
    if (answersHelpOrVersion(args, nullptr, out)) return 0;
    if (args.empty()) return usageError(err, "no command");
    return usageError(err, cli::isOptionWord(args[0]) ? cli::unexpectedWord(args[0]) : "unknown command " + args[0]);
}

bool safeStoredName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

bool writeWholeFile(const std::string& path, const unsigned char* data, std::size_t length, std::string& error) {
    return writeFileAtomically(path, data, length, &error);
}

int listArchive(const Args& args, std::ostream& out, std::ostream& err) {
    // The headers are walked first; then the show's loader is asked for
    // every member, as the show would ask.
    InputFile file;
    std::string error;
    if (!file.open(args[0], error)) return fail(err, error);
    const rarfmt::Listing listing = rarfmt::listArchive(
        [&file](std::uint64_t offset, std::uint8_t* to, std::size_t count) { return file.readAt(offset, to, count); },
        file.size());
    const std::vector<std::string> notes = showVerdicts(args[0], file, listing);
    if (!listing.members.empty() || listing.problem.empty()) printListHeader(out);
    for (std::size_t i = 0; i < listing.members.size(); ++i) printMember(out, listing.members[i], notes[i]);
    if (listing.problem.empty()) return 0;
    const std::string where = listing.problemMember.empty() ? "" : printableName(listing.problemMember) + ": ";
    return fail(err, args[0] + ": " + where + listing.problem);
}

// Every member's stored name, once (a later member of a name the show
// takes earlier is named in `hidden`); folders are made as their files are
// written. False when the archive cannot be read.
bool everyName(const std::string& archive, Args& names, Args& hidden, std::string& problem) {
    InputFile file;
    if (!file.open(archive, problem)) return false;
    const rarfmt::Listing listing = rarfmt::listArchive(
        [&file](std::uint64_t offset, std::uint8_t* to, std::size_t count) { return file.readAt(offset, to, count); },
        file.size());
    for (const rarfmt::FileHeader& member : listing.members) {
        if (member.isFolder()) continue;
        bool seen = false;
        for (const std::string& name : names) seen = seen || memberNamesMatch(name.c_str(), member.name.c_str());
        (seen ? hidden : names).push_back(member.name);
    }
    if (!listing.problem.empty())
        problem = archive + ": " + (listing.problemMember.empty() ? "" : printableName(listing.problemMember) + ": ") +
                  listing.problem;
    return true;
}

int extractMembers(const Args& args, const Options& options, std::ostream& out, std::ostream& err) {
    const std::string& folder = options.folder;
    const bool replace = options.force;
    Args names(args.begin() + 1, args.end());
    Args hidden;
    std::string error;
    if (options.all ? !everyName(args[0], names, hidden, error) : !InputFile().open(args[0], error))
        return fail(err, error);
    // What --all cannot take: a damaged block ends the walk, and a later
    // member of a name is never reached by name.
    std::vector<std::string> notTaken;
    if (!error.empty()) notTaken.push_back(error);
    for (const std::string& name : hidden)
        notTaken.push_back(printableName(name) + ": not written: an earlier member has this name");
    // The folder asked for is made as needed (the user's path, links and all);
    // below it nothing is followed.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // One walk of the archive for all the names, each member written as it
    // is met; the report comes in the order the names were given.
    std::vector<Report> reports(names.size());
    extractEachFromArchive(names, args[0].c_str(),
                           [&](std::size_t index, ArchiveBlock block, const std::string& stored) {
                               extractOne(args[0], names[index], std::move(block), stored, folder, replace,
                                          reports[index]);
                           });
    int status = 0;
    for (const Report& report : reports) {
        if (report.problem.empty()) {
            out << report.written << "\n";
        } else {
            fail(err, report.problem);
            status = 1;
        }
    }
    for (const std::string& line : notTaken) status = fail(err, line);
    return status;
}

int checkArchive(const Args& args, std::ostream& out, std::ostream& err) {
    std::string error;
    if (!InputFile().open(args[0], error)) return fail(err, error);
    // Every member the show loads, as the show's loader takes it, in one walk.
    std::vector<std::string> names;
    for (const ShowMember& member : kShowMembers) names.push_back(member.name);
    std::vector<std::string> problems(names.size());
    extractEachFromArchive(names, args[0].c_str(), [&](std::size_t index, ArchiveBlock block, const std::string&) {
        const ShowMember& member = kShowMembers[index];
        std::string& problem = problems[index];
        if (block.data == nullptr) {
            problem = block.damaged.empty() ? "missing or damaged" : "not reachable: " + damagedWhat(block, args[0]);
        } else if (member.isImage() && block.size < member.bytesNeeded()) {
            problem = "short: " + std::to_string(block.size) + " of " + std::to_string(member.bytesNeeded()) + " bytes";
        } else if (!member.isImage()) {
            MeshText text;
            (void)readMeshText(reinterpret_cast<const char*>(block.data.get()), block.size, text, problem);
        }
    });
    int bad = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        out << std::left << std::setw(28) << names[i] << (problems[i].empty() ? "ok" : problems[i]) << "\n";
        if (!problems[i].empty()) ++bad;
    }
    if (bad > 0)
        return fail(err, args[0] + ": " + std::to_string(bad) + " of " + std::to_string(kShowMemberCount) +
                             " members missing or damaged");
    return 0;
}

}  // namespace inspector

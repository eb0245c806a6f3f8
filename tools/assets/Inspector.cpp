/*
 * Looks up the first argument in a table of commands and hands the remaining arguments to the
 * matching function, whose return value becomes the exit code. Listing reads block headers through
 * an open file, while extracting and checking pass the archive's path on and get each member back
 * as an unpacked block. No state is kept between commands: results go to one stream, failures to
 * the other, and a failure turns the exit code to 1. Stored names come from the archive, so they
 * are tested before they become a path and escaped before they are listed.
 */
#include "tools/assets/Inspector.h"

#include "assets/Archive.h"
#include "assets/MeshText.h"
#include "assets/RarFormat.h"
#include "assets/ShowMembers.h"

#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iomanip>

namespace inspector {
namespace {

// One row of the command table. The usage text begins with the synopsis, so it can follow both the
// program's name and the indent of the full list.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(const Args&, std::ostream&, std::ostream&);
};

// Dispatch and both forms of help read this table, so a new row is enough to make a command known.
// Rows appear in the usage in this order.
const Command kCommands[] = {
    {"list",
     "list ARCHIVE\n  Every member: name, size, packed size, method, version, CRC-32, and why the\n"
     "  show would refuse it.",
     listArchive},
    {"extract",
     "extract ARCHIVE NAME... [-o DIR] [--force]\n  Unpacks each member named as the show names it (case ignored, / \\ "
     "_ alike)\n"
     "  to DIR/STORED_NAME (default DIR: .). Names leaving DIR, and folders\n"
     "  below DIR that are links, are refused; an existing file is kept unless\n"
     "  --force is given.",
     extractMembers},
    {"mesh", "mesh FILE.w\n  Counts, bounds and triangles of a mesh text, or why the show refuses it.", inspectMesh},
    {"raw2png",
     "raw2png RAW EDGE COMPONENTS OUT.png\n  A raw image (3 or 4 bytes a texel) as PNG, its last row at the top.",
     rawToPng},
    {"png2raw",
     "png2raw IN.png OUT.raw\n  A square PNG as a raw image (RGB, or RGBA when it has alpha); prints\n"
     "  EDGE COMPONENTS.",
     pngToRaw},
    {"check",
     "check ARCHIVE\n  Every member the show loads is present, unpacks, and has the size its\n"
     "  scene needs (meshes: the text reads).",
     checkArchive},
};

void printUsage(std::ostream& out) {
    out << "usage: vrok-assets COMMAND ARGS...   (vrok-assets COMMAND --help for one)\n";
    for (const Command& command : kCommands) out << "  " << command.usage << "\n";
}

const char* methodName(std::uint8_t method) {
    static const char* const kNames[] = {"stored", "fastest", "fast", "normal", "good", "best"};
    // The range is tested before the subtraction, which would otherwise index outside the six
    // names. A method of kMethodStored + 3 gives "normal".
    if (method >= rarfmt::kMethodStored && method <= rarfmt::kMethodStored + 5)
        return kNames[method - rarfmt::kMethodStored];
    return "unknown";
}

// A stored name as it may safely reach a terminal: control bytes and bytes
// above ASCII (the name's code page is unknown) as \xNN.
std::string printableName(const std::string& name) {
    static const char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : name) {
        // Where char is signed, a byte such as 0x8e would be negative and its shifted value no
        // valid index. As unsigned it splits into 8 and e and is shown as \x8e.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    return shown;
}

// Sizes take up to ten digits; every column keeps a space before it.
void printListHeader(std::ostream& out) {
    out << std::left << std::setw(28) << "name" << ' ' << std::right << std::setw(10) << "size" << ' ' << std::setw(10)
        << "packed"
        << "  method   ver  crc32\n";
}

void printMember(std::ostream& out, const rarfmt::FileHeader& member) {
    // The first reason that applies wins: unpackRefusal is asked only about members that are
    // neither folders nor cut short. Null means there is nothing to add to the line.
    const char* refusal = member.isFolder()  ? "folder"
                          : member.truncated ? "data runs past the end"
                                             : rarfmt::unpackRefusal(member);
    // The version is held as ten times its value, so 29 prints as 2.9. Hex and the zero fill stay
    // set on a stream, unlike the width, so both are put back after the CRC; otherwise the next
    // member's sizes would come out in hex.
    out << std::left << std::setw(28) << printableName(member.name) << ' ' << std::right << std::setw(10)
        << member.unpSize << ' ' << std::setw(10) << member.packSize << "  " << std::left << std::setw(8)
        << methodName(member.method) << std::right << std::setw(2) << member.unpVersion / 10 << "."
        << member.unpVersion % 10 << "  " << std::hex << std::setfill('0') << std::setw(8) << member.fileCrc << std::dec
        << std::setfill(' ');
    if (refusal != nullptr) out << "  (" << refusal << ")";
    out << "\n";
}

// Returns 1 so that a command can report and leave in one statement.
int fail(std::ostream& err, const std::string& line) {
    err << "vrok-assets: " << line << "\n";
    return 1;
}

bool wantsHelp(const Args& args) {
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") return true;
    return false;
}

// What stood in the way of a member, in words.
std::string damagedWhat(const ArchiveBlock& block, const std::string& archive) {
    // Meant for a block whose damaged field is not empty. The field is compared with the archive's
    // path as the caller gave it, and any other value is named in the message.
    return block.damaged == archive ? "the archive is damaged" : block.damaged + " is damaged";
}

// Unpacks one member and writes it below the folder. Each step runs only if the one before it
// succeeded, and whatever went wrong ends up in one line, so a member yields either one line of
// output or one error.
bool extractOne(const std::string& archive, const std::string& name, const std::string& folder, bool replace,
                std::ostream& out, std::ostream& err) {
    std::string stored;
    ArchiveBlock block = extractFromArchive(name.c_str(), archive.c_str(), &stored);
    std::string problem;
    // The stored name is kept for the test and the messages; this copy, with '/' as its only
    // separator, becomes the path. Thus maps\a.raw is written as a.raw in the folder maps.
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
        std::string reason;
        if (!writeFileBelow(folder, relative, block.data.get(), block.size, replace, reason)) problem = reason;
    }
    if (!problem.empty()) {
        fail(err, problem);
        return false;
    }
    out << printableName(folder + "/" + relative) << " " << block.size << "\n";
    return true;
}

}  // namespace

int run(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return fail(err, "no command (see --help)");
    if (args[0] == "--help" || args[0] == "-h") {
        printUsage(out);
        return 0;
    }
    for (const Command& command : kCommands) {
        if (args[0] != command.name) continue;
        // The list is not empty here, so skipping the command's name is valid; the rest may be
        // empty, and each command checks its own count.
        Args rest(args.begin() + 1, args.end());
        // Help wins wherever it stands among the arguments, and the command then does no work.
        if (wantsHelp(rest)) {
            out << "usage: vrok-assets " << command.usage << "\n";
            return 0;
        }
        return command.run(rest, out, err);
    }
    return fail(err, "unknown command " + args[0] + " (see --help)");
}

bool safeStoredName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    // Tests each part between separators. In a/../b the second part runs from 2 to 4 and is
    // refused, while a part such as "..." passes. After a trailing separator start equals the
    // size, which compare accepts as an empty part; beyond that it would throw, hence the loop's
    // bound.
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
    if (args.size() != 1) return fail(err, "list takes one ARCHIVE");
    // Only the block headers are read, however large the archive.
    InputFile file;
    std::string error;
    if (!file.open(args[0], error)) return fail(err, error);
    // The reader holds a reference to the file, which therefore has to stay open until the listing
    // is done.
    const rarfmt::Listing listing = rarfmt::listArchive(
        [&file](std::uint64_t offset, std::uint8_t* to, std::size_t count) { return file.readAt(offset, to, count); },
        file.size());
    // A sound but empty archive still gets its header. If reading fails before the first member,
    // only the error is printed; if it fails later, the members found so far are listed first and
    // the exit code is still 1.
    if (!listing.members.empty() || listing.problem.empty()) printListHeader(out);
    for (const rarfmt::FileHeader& member : listing.members) printMember(out, member);
    if (listing.problem.empty()) return 0;
    const std::string where = listing.problemMember.empty() ? "" : printableName(listing.problemMember) + ": ";
    return fail(err, args[0] + ": " + where + listing.problem);
}

int extractMembers(const Args& args, std::ostream& out, std::ostream& err) {
    std::string folder = ".";
    bool replace = false;
    Args names;
    // Starts at 1 because the first argument is the archive, whatever it looks like. Options and
    // names may be mixed, and the last -o counts.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size()) return fail(err, "-o needs a DIR");
            folder = args[++i];
        } else if (args[i] == "--force") {
            replace = true;
        } else {
            names.push_back(args[i]);
        }
    }
    // Must come before the first use of args[0], since the loop above also accepts an empty list.
    if (args.empty() || names.empty()) return fail(err, "extract takes ARCHIVE NAME... [-o DIR] [--force]");
    std::string error;
    // Opened only as a test and closed at once, so an archive that cannot be opened gives one
    // error instead of one for every name.
    if (!InputFile().open(args[0], error)) return fail(err, error);
    // The folder asked for is made as needed (the user's path, links and all);
    // below it nothing is followed.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    int status = 0;
    for (const std::string& name : names) {
        // A failed member does not stop the ones after it, but a single failure is enough for exit
        // code 1.
        if (!extractOne(args[0], name, folder, replace, out, err)) status = 1;
    }
    return status;
}

int checkArchive(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return fail(err, "check takes one ARCHIVE");
    std::string error;
    if (!InputFile().open(args[0], error)) return fail(err, error);
    int bad = 0;
    for (const ShowMember& member : kShowMembers) {
        ArchiveBlock block = loadFromArchive(member.name, args[0].c_str());
        std::string problem;
        if (block.data == nullptr) {
            problem = block.damaged.empty() ? "missing or damaged" : "not reachable: " + damagedWhat(block, args[0]);
        } else if (member.isImage() && block.size < member.bytesNeeded()) {
            problem = "short: " + std::to_string(block.size) + " of " + std::to_string(member.bytesNeeded()) + " bytes";
        } else if (!member.isImage()) {
            // The parsed mesh is thrown away. The verdict rests on whether problem is still empty,
            // not on the return value.
            MeshText text;
            (void)readMeshText(reinterpret_cast<const char*>(block.data.get()), block.size, text, problem);
        }
        out << std::left << std::setw(28) << member.name << (problem.empty() ? "ok" : problem) << "\n";
        if (!problem.empty()) ++bad;
    }
    // Comes after the loop, so the report covers the whole table even when early members fail.
    if (bad > 0)
        return fail(err, args[0] + ": " + std::to_string(bad) + " of " + std::to_string(kShowMemberCount) +
                             " members missing or damaged");
    return 0;
}

}  // namespace inspector

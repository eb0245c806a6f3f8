#include "tools/assets/Inspector.h"

#include "assets/Archive.h"
#include "assets/MeshText.h"
#include "assets/RarFormat.h"
#include "assets/ShowMembers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>

namespace inspector {
namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const Args&, std::ostream&, std::ostream&);
};

const Command kCommands[] = {
    {"list", "list ARCHIVE\n  Every member: name, size, packed size, method, version, CRC-32, and why the\n"
             "  show would refuse it.",
     listArchive},
    {"extract", "extract ARCHIVE NAME... [-o DIR]\n  Unpacks each member named as the show names it (case ignored, / \\ _ alike)\n"
                "  to DIR/STORED_NAME (default DIR: .). Names leaving DIR are refused.",
     extractMembers},
    {"mesh", "mesh FILE.w\n  Counts, bounds and triangles of a mesh text, or why the show refuses it.", inspectMesh},
    {"raw2png", "raw2png RAW EDGE COMPONENTS OUT.png\n  A raw image (3 or 4 bytes a texel) as PNG, its last row at the top.",
     rawToPng},
    {"png2raw", "png2raw IN.png OUT.raw\n  A square PNG as a raw image (RGB, or RGBA when it has alpha); prints\n"
                "  EDGE COMPONENTS.",
     pngToRaw},
    {"check", "check ARCHIVE\n  Every member the show loads is present, unpacks, and has the size its\n"
              "  scene needs (meshes: the text reads).",
     checkArchive},
};

void printUsage(std::ostream& out) {
    out << "usage: vrok-assets COMMAND ARGS...   (vrok-assets COMMAND --help for one)\n";
    for (const Command& command : kCommands) out << "  " << command.usage << "\n";
}

const char* methodName(std::uint8_t method) {
    static const char* const kNames[] = {"stored", "fastest", "fast", "normal", "good", "best"};
    if (method >= rarfmt::kMethodStored && method <= rarfmt::kMethodStored + 5)
        return kNames[method - rarfmt::kMethodStored];
    return "unknown";
}

void printMember(std::ostream& out, const rarfmt::FileHeader& member) {
    const char* refusal = member.isFolder() ? "folder" : rarfmt::unpackRefusal(member);
    out << std::left << std::setw(28) << member.name << std::right << std::setw(10) << member.unpSize
        << std::setw(10) << member.packSize << "  " << std::left << std::setw(8) << methodName(member.method)
        << std::right << std::setw(2) << member.unpVersion / 10 << "." << member.unpVersion % 10 << "  " << std::hex
        << std::setfill('0') << std::setw(8) << member.fileCrc << std::dec << std::setfill(' ');
    if (refusal != nullptr) out << "  (" << refusal << ")";
    out << "\n";
}

int fail(std::ostream& err, const std::string& line) {
    err << "vrok-assets: " << line << "\n";
    return 1;
}

bool wantsHelp(const Args& args) {
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") return true;
    return false;
}

std::string outputPath(const std::string& folder, const std::string& storedName) {
    std::string relative = storedName;
    for (char& c : relative)
        if (c == '\\') c = '/';
    return (std::filesystem::path(folder) / relative).string();
}

bool extractOne(const std::string& archive, const std::string& name, const std::string& folder, std::ostream& out,
                std::ostream& err) {
    std::string stored;
    ArchiveBlock block = extractFromArchive(name.c_str(), archive.c_str(), &stored);
    std::string problem;
    std::string path = outputPath(folder, stored);
    if (block.data == nullptr) {
        problem = name + ": missing or damaged in " + archive;
    } else if (!safeStoredName(stored)) {
        problem = name + ": stored name " + stored + " leaves the folder";
    } else {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        if (!writeWholeFile(path, block.data.get(), block.size)) problem = "cannot write " + path;
    }
    if (!problem.empty()) {
        fail(err, problem);
        return false;
    }
    out << path << " " << block.size << "\n";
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
        Args rest(args.begin() + 1, args.end());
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
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeWholeFile(const std::string& path, const unsigned char* data, std::size_t length) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(data, 1, length, file) == length;
    return std::fclose(file) == 0 && ok;
}

int listArchive(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return fail(err, "list takes one ARCHIVE");
    std::vector<unsigned char> bytes;
    if (!readWholeFile(args[0], bytes)) return fail(err, "cannot read " + args[0]);
    rarfmt::Listing listing = rarfmt::listArchive(bytes.data(), bytes.size());
    if (!listing.members.empty() || listing.problem.empty())
        out << "name                              size    packed  method   ver  crc32\n";
    for (const rarfmt::FileHeader& member : listing.members) printMember(out, member);
    if (!listing.problem.empty()) return fail(err, args[0] + ": " + listing.problem);
    return 0;
}

int extractMembers(const Args& args, std::ostream& out, std::ostream& err) {
    std::string folder = ".";
    Args names;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size()) return fail(err, "-o needs a DIR");
            folder = args[++i];
        } else {
            names.push_back(args[i]);
        }
    }
    if (args.empty() || names.empty()) return fail(err, "extract takes ARCHIVE NAME... [-o DIR]");
    int status = 0;
    for (const std::string& name : names) {
        if (!extractOne(args[0], name, folder, out, err)) status = 1;
    }
    return status;
}

int checkArchive(const Args& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return fail(err, "check takes one ARCHIVE");
    int bad = 0;
    for (const ShowMember& member : kShowMembers) {
        ArchiveBlock block = loadFromArchive(member.name, args[0].c_str());
        std::string problem;
        if (block.data == nullptr) {
            problem = "missing or damaged";
        } else if (member.isImage() && block.size < member.bytesNeeded()) {
            problem = "short: " + std::to_string(block.size) + " of " + std::to_string(member.bytesNeeded()) + " bytes";
        } else if (!member.isImage()) {
            MeshText text;
            (void)readMeshText(reinterpret_cast<const char*>(block.data.get()), block.size, text, problem);
        }
        out << std::left << std::setw(28) << member.name << (problem.empty() ? "ok" : problem) << "\n";
        if (!problem.empty()) ++bad;
    }
    if (bad > 0) return fail(err, args[0] + ": " + std::to_string(bad) + " of " + std::to_string(kShowMemberCount) +
                                      " members missing or damaged");
    return 0;
}

}  // namespace inspector

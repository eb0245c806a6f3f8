// vrok-rar: writes files into a new RAR 2.0 archive, each member stored.
#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"
#include "tools/rar/RarWriter.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: vrok-rar OUT.rar [-n STORED_NAME] FILE...\n"
    "Writes each FILE as a stored member of a new RAR 2.0 archive, in the order given.\n"
    "The member's name is the file's own name, or STORED_NAME when -n comes before it\n"
    "('/' in a stored name is written as the folder separator '\\').\n";

std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A stored member's size is a 32-bit field.
constexpr std::uint64_t kMaxMemberBytes = 0xFFFFFFFFu;

int fail(const std::string& line) {
    std::fprintf(stderr, "vrok-rar: %s\n", line.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 3) return fail("expected OUT.rar and at least one FILE (see --help)");
    std::vector<rar::Member> members;
    std::vector<std::string> inputs;
    std::string storedName;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-n") {
            if (i + 1 >= argc) return fail("-n needs a stored name");
            storedName = argv[++i];
            continue;
        }
        rar::Member member;
        member.name = storedName.empty() ? baseName(arg) : storedName;
        storedName.clear();
        std::string error;
        if (!readBoundedFile(arg, kMaxMemberBytes, member.data, error)) return fail(error);
        members.push_back(std::move(member));
        inputs.push_back(arg);
    }
    if (!storedName.empty()) return fail("-n " + storedName + " is not followed by a FILE");
    if (members.empty()) return fail("no FILE given");
    // The archive replaces no file it is made of, whatever path names it.
    std::string error;
    if (!outputIsNoInput(argv[1], inputs, error) || !rar::writeArchiveFile(argv[1], members, &error))
        return fail(error);
    return 0;
}

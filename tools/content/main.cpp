// vrok-content: makes the show's archive "ridazu.rar" and tune "zavora.xm".
#include "tools/content/Build.h"
#include "tools/content/image/Png.h"
#include "tools/content/images/Images.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: vrok-content OUTDIR            write OUTDIR/ridazu.rar and OUTDIR/zavora.xm\n"
                 "       vrok-content --preview DIR     write every image and mesh view as PNG into DIR\n"
                 "       vrok-content --preview DIR NAME...   only the named members (\"scenes\": the scene frames)\n"
                 "       vrok-content --icon FILE.png   the program's icon, 256 pixels square\n");
}

// The output folder, made when missing; false with the reason otherwise.
bool makeFolder(const char* path, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(path, failure);
    if (failure) error = std::string("cannot create ") + path + ": " + failure.message();
    return !failure;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage(stdout);
        return 0;
    }
    std::string error;
    bool ok = false;
    if (argc >= 3 && std::strcmp(argv[1], "--preview") == 0) {
        std::vector<std::string> only(argv + 3, argv + argc);
        ok = makeFolder(argv[2], error) && content::writePreviews(argv[2], only, error);
    } else if (argc == 3 && std::strcmp(argv[1], "--icon") == 0) {
        ok = content::writePng(argv[2], content::makeIcon(), true, &error);
    } else if (argc == 2 && argv[1][0] != '-') {
        ok = makeFolder(argv[1], error) && content::writeShowFiles(argv[1], error);
    } else {
        usage(stderr);
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "vrok-content: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

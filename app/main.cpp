// The program on Linux: --help and --version answer and exit, as users of
// the platform expect; any other command line is ignored and the show runs.
#include "app/Demo.h"
#include "platform/Allocator.h"

#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: vrok [--help | --version]\n"
    "Plays Vrok Demosystem, a real-time show of about two minutes timed to its\n"
    "tune. A dialog first asks for colour depth, resolution and fullscreen.\n"
    "During the show: Escape ends it, Space writes a screenshot (raw RGB),\n"
    "Alt+Enter toggles fullscreen.\n"
    "Files: ridazu.rar and zavora.xm from the working directory, or else from\n"
    "the installed data folder (share/vrok beside the program's bin folder);\n"
    "log.txt and screenshots go to the working directory.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vrok %s\n", VROK_VERSION);
        return 0;
    }
    holdFreedMemory();
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}

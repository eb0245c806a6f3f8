// The program on Linux: --help and --version answer and exit, as users of
// the platform expect. The show itself takes no command line: with none (or
// "--" alone) it runs; any other word is a usage error, so that a mistyped
// option does not start a fullscreen show.
#include "app/Demo.h"
#include "platform/Allocator.h"
#include "app/cli/CommandLine.h"

#include <string_view>

namespace {

const cli::Program kProgram = {
    "vrok",
    "usage: vrok [--help | --version]\n"
    "Plays Vrok Demosystem, a real-time show of about two minutes timed to its\n"
    "tune. A dialog first asks for colour depth, resolution and fullscreen.\n"
    "During the show: Escape ends it, Space writes a screenshot (raw RGB),\n"
    "Alt+Enter toggles fullscreen.\n"
    "  --help      print this and exit\n"
    "  --version   print the version and exit\n"
    "Files: ridazu.rar and zavora.xm from the working directory, or else from\n"
    "the installed data folder (share/vrok beside the program's bin folder).\n"
    "log.txt in the working directory is emptied at every start and then holds\n"
    "the show's timing line; started from a desktop menu, that directory is\n"
    "usually the home folder. Screenshots go there too.\n"
    "Without a sound device the show stops with \"Problem Initializing Music\":\n"
    "SDL_AUDIODRIVER=dummy vrok plays it in silence. \"rendering context\" means\n"
    "there is no OpenGL driver for the display: install libgl1-mesa-dri.\n"
    "Every message with its cause and cure: man vrok.\n"};

}  // namespace

int main(int argc, char** argv) {
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    if (answered >= 0) return answered;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (i == 1 && word == "--") continue;
        return cli::usageError(kProgram, cli::unexpectedWord(word, i > 1 && std::string_view(argv[1]) == "--"));
    }
    holdFreedMemory();
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW);
}

// vrok-view: the show for the people who work on it. Plays from any moment,
// pauses, seeks and steps, with the tune following, in an ordinary
// resizable window. The show's own start-up runs (without its dialog), then
// one pass of its main loop a frame at the viewer's music time.
#include "app/Demo.h"
#include "display/DemoWindow.h"
#include "platform/Allocator.h"
#include "platform/GL.h"
#include "platform/sdl/SdlHooks.h"
#include "platform/sdl/SdlViewer.h"
#include "tools/cli/CommandLine.h"
#include "tools/cli/Numbers.h"
#include "tools/startup/StartupReport.h"
#include "tools/view/Viewer.h"
#include "tools/view/ViewerTimeline.h"

#include <cstdint>
#include <string>

namespace {

const cli::Program kProgram = {
    "vrok-view",
    "usage: vrok-view [--from MS] [--paused] [--size WxH] [--no-overlay]\n"
    "       vrok-view --help | --version\n"
    "Plays the show from MS (default 0) in a resizable window, the tune\n"
    "following the picture.\n"
    "  --from MS       the music time to start at, 0 to 121999 ms\n"
    "  --paused        start paused\n"
    "  --size WxH      the window's first size, 64x48 to 8192x8192 (default 640x480)\n"
    "  --no-overlay    start with the overlay off\n"
    "  --help          print this and exit\n"
    "  --version       print the version and exit\n"
    "Keys:\n"
    "  Space           pause and resume\n"
    "  Left, Right     back or forward 1 s (with Shift: 10 s)\n"
    "  Page Up, Down   the previous or next cut between scenes\n"
    "  Comma, Period   one frame (1/60 s) back or forward, while paused\n"
    "  Home            to the start\n"
    "  O               the overlay on or off (time, scene, frame rate, timeline)\n"
    "  Escape          quit (as does closing the window)\n"};

struct Options {
    std::uint32_t from = 0;
    bool paused = false;
    bool overlay = true;
    int width = 640;
    int height = 480;
};

bool parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--") {
            // No operands after it either.
            if (i + 1 < argc) error = cli::unexpectedWord(argv[i + 1], true);
            return error.empty();
        }
        if (flag == "--paused") {
            options.paused = true;
        } else if (flag == "--no-overlay") {
            options.overlay = false;
        } else if ((flag == "--from" || flag == "--size") && i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        } else if (flag == "--from") {
            if (!cli::parseNumber<std::uint32_t>(argv[++i], 0, viewer::kLastFrame, options.from)) {
                error = std::string("bad --from (0 to 121999 ms): ") + argv[i];
                return false;
            }
        } else if (flag == "--size") {
            cli::Size size;
            if (!cli::parseSize(argv[++i], {64, 48}, {8192, 8192}, size)) {
                error = std::string("bad --size (WxH, 64x48 to 8192x8192): ") + argv[i];
                return false;
            }
            options.width = size.width;
            options.height = size.height;
        } else {
            error = cli::unexpectedWord(flag);
            return false;
        }
    }
    return true;
}

// A window the user resized gets a viewport and a projection of its new
// shape, as the show's window sets them up (a 90-degree field of view).
void followSize(DemoWindow& window) {
    int width = 0, height = 0;
    if (!sdlviewer::drawableSize(window.hwnd, &width, &height) || width <= 0 || height <= 0) return;
    if (width == window.width && height == window.height) return;
    window.width = width;
    window.height = height;
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90.0, width / static_cast<double>(height), 0.5, -80.0);
    glMatrixMode(static_cast<GLenum>(mode));
}

// The show's start-up, its message boxes turned into the viewer's one line
// on stderr (the file looked for and where, or why it was refused).
bool startShow(Demo& demo) {
    std::string firstBox;
    sdlhooks::setMessageBoxHook([&firstBox](HWND, const char* text, const char*, UINT) {
        if (firstBox.empty() && text != nullptr) firstBox = text;
        return IDOK;
    });
    const bool started = demo.start();
    sdlhooks::setMessageBoxHook({});
    if (!started) cli::fail(kProgram, firstBox.empty() ? "the show did not start" : startupFailure(firstBox));
    return started;
}

}  // namespace

int main(int argc, char** argv) {
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    if (answered >= 0) return answered;
    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) return cli::usageError(kProgram, error);
    holdFreedMemory();
    // No dialog and no screenshots: Space pauses here.
    auto* window = new DemoWindow("Vrok Demosystem viewer", false, 0);
    Demo demo(window);
    if (window->quit != 0) return 1;  // the window or its context failed; its message has been shown
    sdlviewer::makeOrdinaryWindow(window->hwnd, options.width, options.height);
    if (!startShow(demo)) return 1;

    Viewer viewer(demo, options.from, options.paused, options.overlay);
    viewer.listenTo(window->hwnd);
    while (window->quit == 0) {
        followSize(*window);
        viewer.frame();
    }
    return 0;
}

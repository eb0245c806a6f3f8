// vrok-view: the show for the people who work on it. Plays from any moment,
// pauses, seeks, steps, loops and plays slower or faster, with the tune
// following, in an ordinary resizable window, and reloads the archive and
// the tune when they change. The show's own start-up runs (without its
// dialog), then a frame at the viewer's music time whenever there is
// something new to show; paused, it sleeps until an event comes.
#include "app/Demo.h"
#include "assets/ResourceLedger.h"
#include "display/DemoWindow.h"
#include "platform/Allocator.h"
#include "platform/GL.h"
#include "platform/sdl/SdlHooks.h"
#include "platform/sdl/SdlViewer.h"
#include "app/cli/CommandLine.h"
#include "app/cli/Numbers.h"
#include "tools/startup/StartupReport.h"
#include "tools/view/Viewer.h"
#include "tools/view/ViewerTimeline.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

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
    "  Up, Down        the row before or after the one heard (with Shift: the\n"
    "                  first row of the pattern before or after)\n"
    "  Page Up, Down   the previous or next cut, on the first frame after the\n"
    "                  flash's peak where the flash has fallen to half (with\n"
    "                  Shift: the cut itself)\n"
    "  F, Shift+F      the next or previous flash peak\n"
    "  1 to 7          the first frame of a scene (5: the candy, at 63000)\n"
    "  G               go to a time typed as mm:ss.mmm, ms or order:row (Enter\n"
    "                  goes, Escape does not)\n"
    "  Comma, Period   one frame (1/60 s) back or forward, while paused\n"
    "  Home, End       the first or the last frame\n"
    "  I, O            the loop's in or out point at the time shown\n"
    "  L               the loop on or off\n"
    "  [, ]            slower or faster: 0.25x, 0.5x, 1x, 2x\n"
    "  M               a marker at the time shown, named as typed (Enter)\n"
    "  N, Shift+N      the next or previous marker\n"
    "  Delete          drops the marker at the time shown\n"
    "  R               read the archive and the tune again (each if it changed)\n"
    "  P               write the picture as vrok-MM-SS.mmm.png\n"
    "  Tab             the overlay on or off\n"
    "  ?, H            show or hide the keys\n"
    "  Escape          quit (as does closing the window)\n"
    "Markers, the loop and the speed are kept in vrok-view.marks in the\n"
    "working folder, read at start.\n"
    "A click on the timeline goes there; a drag scrubs.\n"};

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
// True when the size changed.
bool followSize(DemoWindow& window) {
    int width = 0, height = 0;
    if (!sdlviewer::drawableSize(window.hwnd, &width, &height) || width <= 0 || height <= 0) return false;
    if (width == window.width && height == window.height) return false;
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
    return true;
}

// Paused, the viewer waits this long at most for an event, then looks
// whether the show's files changed.
constexpr int kIdleWaitMs = Viewer::kFileCheckMs;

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
    // What the start-up builds is noted, so that the first reload frees it.
    ResourceLedger startup;
    startup.record();
    if (!startShow(demo)) return 1;
    startup.stop();

    Viewer viewer(demo, options.from, options.paused, options.overlay);
    viewer.adoptScenes(std::move(startup));
    const std::string marksTrouble = viewer.useMarksFile(kMarksName);
    if (!marksTrouble.empty()) std::fprintf(stderr, "%s: %s\n", kProgram.name, marksTrouble.c_str());
    viewer.listenTo(window->hwnd);
    sdlviewer::watchWindow(window->hwnd);
    while (window->quit == 0) {
        if (followSize(*window) || sdlviewer::takeRedrawRequest()) viewer.invalidate();
        sdlviewer::Pointer pointer{};
        while (sdlviewer::takePointer(&pointer)) {
            if (pointer.kind == sdlviewer::Pointer::kDown) viewer.pointerDown(pointer.x, pointer.y);
            if (pointer.kind == sdlviewer::Pointer::kMove) viewer.pointerMove(pointer.x, pointer.y);
            if (pointer.kind == sdlviewer::Pointer::kUp) viewer.pointerUp(pointer.x, pointer.y);
        }
        viewer.checkFiles();
        if (viewer.wantsFrame()) {
            viewer.frame();
        } else {
            sdlviewer::waitForEvent(kIdleWaitMs);
            viewer.dispatchMessages();
        }
    }
    return 0;
}

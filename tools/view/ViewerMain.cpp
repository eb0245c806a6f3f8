// vrok-view: the show for the people who work on it. Plays from any moment,
// pauses, seeks and steps, with the tune following, in an ordinary
// resizable window. The show's own start-up runs (without its dialog), then
// one pass of its main loop a frame at the viewer's music time.
#include "app/Demo.h"
#include "display/DemoWindow.h"
#include "platform/Allocator.h"
#include "platform/GL.h"
#include "platform/sdl/SdlViewer.h"
#include "tools/view/Viewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kUsage[] =
    "usage: vrok-view [--from MS] [--paused] [--size WxH] [--no-overlay]\n"
    "Plays the show from MS (default 0) in a resizable window, the tune\n"
    "following the picture.\n"
    "  Space           pause and resume\n"
    "  Left, Right     back or forward 1 s (with Shift: 10 s)\n"
    "  Page Up, Down   the previous or next cut between scenes\n"
    "  Comma, Period   one frame (1/60 s) back or forward, while paused\n"
    "  Home            to the start\n"
    "  O               the overlay on or off (time, scene, frame rate, timeline)\n"
    "  Escape          quit (as does closing the window)\n";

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
        if (flag == "--paused") {
            options.paused = true;
        } else if (flag == "--no-overlay") {
            options.overlay = false;
        } else if (flag == "--from" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long value = std::strtoul(argv[++i], &end, 10);
            if (*argv[i] < '0' || *argv[i] > '9' || *end != '\0' || value > 0xFFFFFFFFul) {
                error = std::string("bad --from (milliseconds expected): ") + argv[i];
                return false;
            }
            options.from = static_cast<std::uint32_t>(value);
        } else if (flag == "--size" && i + 1 < argc) {
            int consumed = 0;
            if (std::sscanf(argv[++i], "%dx%d%n", &options.width, &options.height, &consumed) != 2 ||
                argv[i][consumed] != '\0' || options.width < 64 || options.height < 48 || options.width > 8192 ||
                options.height > 8192) {
                error = std::string("bad --size (WxH, 64x48 to 8192x8192): ") + argv[i];
                return false;
            }
        } else {
            error = "unknown option or missing value: " + flag;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        std::fprintf(stderr, "vrok-view: %s (see --help)\n", error.c_str());
        return 2;
    }
    holdFreedMemory();
    // No dialog and no screenshots: Space pauses here.
    auto* window = new DemoWindow("Vrok Demosystem viewer", false, 0);
    Demo demo(window);
    if (window->quit != 0) return 1;  // the window or its context failed; its message has been shown
    sdlviewer::makeOrdinaryWindow(window->hwnd, options.width, options.height);
    if (!demo.start()) return 1;

    Viewer viewer(demo, options.from, options.paused, options.overlay);
    viewer.listenTo(window->hwnd);
    while (window->quit == 0) {
        followSize(*window);
        viewer.frame();
    }
    return 0;
}

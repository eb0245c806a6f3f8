// One frame of the show at a given music time, drawn through the Windows
// build (its window, WGL context and archive reader) on the silent clock,
// written as a screenshot is: raw RGB, bottom row first. The tests under
// Wine compare it with the Linux renderer's frame at the same time.
// Usage: vrok-frame-probe MS OUT.raw   (640x480, windowed, no dialog)
#include "app/Demo.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "platform/sound/ClockSound.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "vrok-frame-probe: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: vrok-frame-probe MS OUT.raw");
    char* end = nullptr;
    const unsigned long ms = std::strtoul(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || ms > 200000) return fail("the time is a number of ms up to 200000");

    setSoundClock(0);
    Demo demo(new DemoWindow("Vrok Demosystem", false, 0));
    if (demo.window->quit != 0) return fail("no window");
    if (!demo.start()) return fail("the show did not start");
    setSoundClock(static_cast<std::uint32_t>(ms));
    demo.pass(static_cast<unsigned int>(ms));

    const int width = demo.window->width;
    const int height = demo.window->height;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());

    const std::string part = std::string(argv[2]) + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (out == nullptr) return fail("cannot write the frame");
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    if (std::fclose(out) != 0 || !written) {
        std::remove(part.c_str());
        return fail("cannot write the frame");
    }
    std::remove(argv[2]);
    if (std::rename(part.c_str(), argv[2]) != 0) return fail("cannot write the frame");
    return 0;
}

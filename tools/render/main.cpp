// vrok-render: frames of the show without a screen or a person. The show's
// own start-up runs on the headless back end with the silent sound back end,
// whose clock this program sets; each asked time gets exactly one pass of
// the main loop, and the finished back buffer goes to a PNG file.
#include "app/Demo.h"
#include "assets/AssetLoad.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "platform/headless/Headless.h"
#include "platform/sound/ClockSound.h"
#include "tools/render/Png.h"
#include "tools/render/RenderOptions.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

int fail(const std::string& reason)
{
    std::fprintf(stderr, "vrok-render: %s\n", reason.c_str());
    return 1;
}

// Plays the user's part in the settings dialog: the asked size, windowed, start.
void answerDialog(int width, int height)
{
    headless::setDialogScript([width, height](HWND dialog, DLGPROC proc) {
        currentWindow->width = width;
        currentWindow->height = height;
        proc(dialog, WM_COMMAND, 1009, 0);  // the fullscreen box, checked by default
        proc(dialog, WM_COMMAND, IDOK, 0);
    });
}

// Paths given relative to where the command runs stay so after --dir.
bool resolvePaths(RenderOptions& options, std::string& error)
{
    std::error_code code;
    for (std::string* path : {&options.out, &options.archive, &options.rendererFile})
        if (!path->empty())
            *path = fs::absolute(*path, code).string();
    if (options.times.size() > 1) {
        const fs::path dir = options.out.empty() ? fs::current_path(code) : fs::path(options.out);
        fs::create_directories(dir, code);
        if (!fs::is_directory(dir)) {
            error = "cannot make output directory " + dir.string();
            return false;
        }
        options.out = dir.string();
    }
    if (!options.dir.empty()) {
        fs::current_path(options.dir, code);
        if (code) {
            error = "cannot enter " + options.dir + ": " + code.message();
            return false;
        }
    }
    return true;
}

bool writeRendererFile(const std::string& path)
{
    std::ofstream file(path);
    file << "renderer: " << reinterpret_cast<const char*>(glGetString(GL_RENDERER)) << "\n"
         << "version: " << reinterpret_cast<const char*>(glGetString(GL_VERSION)) << "\n";
    return static_cast<bool>(file.flush());
}

// The finished back buffer, top row first.
Image readBackBuffer(int width, int height)
{
    glFinish();
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    std::vector<std::uint8_t> rows(image.rgb.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<std::size_t>(height - 1 - y) * stride], stride, image.pixel(0, y));
    return image;
}

int render(const RenderOptions& options)
{
    if (!options.archive.empty())
        setAssetArchive(options.archive.c_str());
    answerDialog(options.width, options.height);
    setSoundClock(0);

    Demo demo;
    // A failed start-up has shown its box, which the headless back end
    // writes to stderr; that line is the report.
    if (demo.window->quit != 0 || !demo.start())
        return headless::messageBoxes().empty() ? fail("the show did not start") : 1;
    if (!options.rendererFile.empty() && !writeRendererFile(options.rendererFile))
        return fail("cannot write " + options.rendererFile);

    for (const std::uint32_t t : options.times) {
        setSoundClock(t);
        demo.pass(t);
        const std::string path = framePath(options, t);
        if (!writePng(path, readBackBuffer(demo.window->width, demo.window->height)))
            return fail("cannot write " + path);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    RenderOptions options;
    std::string error;
    if (!parseRenderOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vrok-render: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kRenderUsage, stdout);
        return 0;
    }
    if (!resolvePaths(options, error))
        return fail(error);
    return render(options);
}

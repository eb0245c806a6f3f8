// DemoWindow, part two: its messages, keys and screenshots.
#include "display/DemoWindow.h"

#include "platform/GL.h"
#include "platform/OutputFile.h"

#include <cstdio>
#include <cstdlib>

std::int32_t screenshotCount = 0;

LRESULT DemoWindow::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
        quit = 1;
        PostQuitMessage(0);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            quit = 1;
        else if (wParam == VK_SPACE && screenshots != 0)
            screenshot();
        if (wParam < 256) keys[wParam] = 1;
        break;
    case WM_KEYUP:
        if (wParam < 256) keys[wParam] = 0;
        break;
    case WM_SYSKEYDOWN:
        // The whole 32-bit lParam: any Alt+Enter carries a repeat count.
        if (wParam == VK_RETURN && static_cast<std::uint32_t>(lParam) != 0) toggleFullscreen();
        break;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER)
            return 0;  // refused: no screen saver, no monitor power-off
        break;
    case WM_MOUSEWHEEL: {
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        if (delta > 0)
            wheelUp = 1;
        else if (delta < 0)
            wheelDown = 1;
        break;
    }
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::string screenshotName(const char* title, int number) {
    char name[512];
    std::snprintf(name, sizeof name, "%s%02d.raw", title != nullptr ? title : "", number);
    return name;
}

// The back buffer as it is about to be presented: headerless RGB, bottom
// row first, rows of exactly width * 3 bytes. The buffer is obtained before
// the file is opened, so a failed allocation leaves an earlier file of the
// same name untouched; on any failure nothing is read or written and the
// counter keeps its value.
void DemoWindow::screenshot() {
    if (width <= 0 || height <= 0) return;
    const std::string name = screenshotName(title, screenshotCount);
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    void* pixels = std::malloc(size);
    if (pixels == nullptr) return;
    std::FILE* file = openOutputFile(name.c_str());
    if (file == nullptr) {
        std::free(pixels);
        return;
    }
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    std::fwrite(pixels, size, 1, file);
    std::fclose(file);
    std::free(pixels);
    screenshotCount += 1;
}

// Only the display mode changes: the window keeps its style, size and place,
// and the same context is made current again, so textures and display lists
// stay valid.
void DemoWindow::toggleFullscreen() {
    wglMakeCurrent(nullptr, nullptr);
    if (fullscreen) {
        ChangeDisplaySettingsA(nullptr, 0);
        fullscreen = 0;
    } else {
        enterDisplayMode();
        fullscreen = 1;
    }
    SetWindowPos(hwnd, HWND_TOP, 0, 0, width, height, SWP_SHOWWINDOW);
    wglMakeCurrent(hdc, hglrc);
}

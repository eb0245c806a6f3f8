// The one top-level window of the show with its OpenGL rendering context,
// display settings, input samples and frame clock.
#pragma once

#include "display/SettingsControls.h"
#include "platform/Win32.h"

#include <cstdint>
#include <string>

class DemoWindow {
public:
    // title: not copied, must outlive the window. After construction a
    // non-zero quit means there is no usable window.
    DemoWindow(const char* title, bool showDialog, std::uint8_t screenshots);
    ~DemoWindow();

    // Ends every frame: flush, sample the buttons, pump the messages,
    // present, measure the frame time.
    void frame();
    int createContext();  // 0 on success, -1 on failure
    void setDefaultState();
    void enterDisplayMode();

    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handleDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    std::int32_t keys[256];
    std::int32_t mouseLeft, mouseMiddle, mouseRight;
    std::int32_t wheelUp, wheelDown;
    std::int32_t prevMouseLeft, prevMouseMiddle, prevMouseRight;
    std::int32_t quit;
    double frameTime;         // seconds between the last two frames
    std::int32_t frameClock;  // ms clock reading of the last frame
    std::int32_t width, height;
    std::int32_t fullscreen;
    std::uint32_t bitsPerPixel;  // 16, 32, or 0: the display's depth unchanged
    std::uint32_t screenshots;
    const char* title;
    HWND hwnd;
    WNDCLASSA windowClass;
    HDC hdc;
    HGLRC hglrc;
    MSG msg;
    PIXELFORMATDESCRIPTOR pixelFormat;

private:
    void useDefaultSettings();
    void reset();
    void releaseContext();
    void screenshot();
    void toggleFullscreen();
};

// The one window; set first thing by the constructor and never cleared.
extern DemoWindow* currentWindow;
// The record used to enter the fullscreen mode.
extern DEVMODEA displayMode;
// The ms clock reading of the previous frame; 0 until the first frame.
extern std::uint32_t lastClock;
// Screenshots written so far; numbers the files.
extern std::int32_t screenshotCount;
// The file of screenshot `number`: "%s%02d.raw" with the window's title.
std::string screenshotName(const char* title, int number);

LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The settings dialog resource.
constexpr int kSettingsDialogId = IDD_SETTINGS;
// dmSize of a display-mode record without its trailing panning fields.
constexpr WORD kDisplayModeSize = 148;

// Without any display GTK cannot show the settings dialog: the modal run
// answers -1 and the window falls back to its defaults.
#include "display/DemoWindow.h"
#include "platform/sdl/SdlHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const bool noDisplay = unsetenv("DISPLAY") == 0 && unsetenv("WAYLAND_DISPLAY") == 0;

TEST(GtkWithoutDisplay, DialogFailsAndTheDefaultsHold) {
    ASSERT_TRUE(noDisplay);
    std::vector<std::string> boxes;
    sdlhooks::setMessageBoxHook([&](HWND, const char* text, const char* caption, UINT) {
        boxes.push_back(std::string(caption) + ": " + text);
        return IDOK;
    });
    bool shown = false;
    sdlhooks::setDialogShownHook([&](HWND) { shown = true; });

    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kSettingsDialogId), nullptr, dialogProc, 0), -1);
    DemoWindow window("Vrok Demosystem", true, 1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 480);
    EXPECT_EQ(window.bitsPerPixel, 0u);
    EXPECT_EQ(window.fullscreen, 0);
    // Without a display there is no GL either: the show is told and stops.
    if (window.quit) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0] == "Error: pixelformat" || boxes[0] == "Error: rendering context") << boxes[0];
    }
    sdlhooks::setMessageBoxHook(nullptr);
}

}  // namespace

// A fresh process for each display test: the headless back end reset, the
// program-wide variables of the display shell at their start values, and a
// scratch working directory for screenshot files.
#pragma once

#include "display/DemoWindow.h"
#include "platform/WindowCore.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        currentWindow = nullptr;
        lastClock = 0;
        screenshotCount = 0;
        previousDir = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "vrok-display-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        std::filesystem::current_path(scratch);
    }

    void TearDown() override {
        std::filesystem::current_path(previousDir);
        std::filesystem::remove_all(scratch);
        headless::reset();
    }

    // Plays the user of the settings dialog: the commands, in order.
    static void scriptDialog(std::initializer_list<int> commands) {
        std::vector<int> ids(commands);
        headless::setDialogScript([ids](HWND dialog, DLGPROC proc) {
            for (int id : ids) proc(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0);
        });
    }

    std::filesystem::path previousDir;
    std::filesystem::path scratch;
};

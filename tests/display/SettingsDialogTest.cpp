// The settings dialog: its template, handleDialog's answers and field
// changes, and what the window is made of the choices.
#include "DisplayFixture.h"

#include <cstring>
#include <string>

namespace {

// Passed to every window these tests build; only the window title is set by it, while the caption
// of the dialog comes from the template.
constexpr const char* kTitle = "Vrok Demosystem";

using SettingsDialog = DisplayTest;

TEST(SettingsTemplate, IsResource101WithItsControlsInTabOrder) {
    EXPECT_EQ(findDialogTemplate(100), nullptr);
    const DialogTemplate* dialog = findDialogTemplate(101);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->caption, "Ostrel's Tivali Pop");
    EXPECT_EQ(dialog->style, 0x90C01AD1u);
    EXPECT_EQ(dialog->exStyle, WS_EX_TOOLWINDOW);
    EXPECT_EQ(dialog->cx, 130);
    EXPECT_EQ(dialog->cy, 122);
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_STREQ(dialog->typeface, "MS Sans Serif");

    const struct {
        int id;
        const char* text;
        DWORD style;  // beyond WS_CHILD | WS_VISIBLE
        short x, y, cx, cy;
    } expected[] = {
        {1, "&Treat", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 101, 68, 14},
        {2, "T&rick", BS_PUSHBUTTON | WS_TABSTOP, 75, 101, 40, 14},
        {-1, "Colors", BS_GROUPBOX | WS_GROUP, 7, 7, 108, 34},
        {1004, "&16 bpp", BS_AUTORADIOBUTTON, 14, 18, 38, 10},
        {1005, "3&2 bpp", BS_AUTORADIOBUTTON, 14, 28, 38, 10},
        {-1, "&Resolution", BS_GROUPBOX | WS_GROUP, 7, 44, 108, 44},
        {1006, "640x480", BS_AUTORADIOBUTTON, 13, 55, 43, 10},
        {1007, "800x600", BS_AUTORADIOBUTTON, 13, 64, 43, 10},
        {1008, "1024x768", BS_AUTORADIOBUTTON, 13, 73, 47, 10},
        {1009, "&Fullscreen (alt+enter toggles)", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 90, 106, 10},
    };
    // This has to stop the test on a mismatch, because the loop below indexes the ten expected
    // rows by the template's own count. Rows are matched by position, so moving a control in the
    // template also moves its place in the tab order and fails here.
    ASSERT_EQ(dialog->controlCount, 10);
    for (int i = 0; i < dialog->controlCount; ++i) {
        const DialogControl& control = dialog->controls[i];
        EXPECT_EQ(control.id, expected[i].id) << i;
        EXPECT_STREQ(control.text, expected[i].text);
        EXPECT_STREQ(control.windowClass, "BUTTON");
        EXPECT_EQ(control.style, WS_CHILD | WS_VISIBLE | expected[i].style) << control.text;
        EXPECT_EQ(control.x, expected[i].x);
        EXPECT_EQ(control.y, expected[i].y);
        EXPECT_EQ(control.cx, expected[i].cx);
        EXPECT_EQ(control.cy, expected[i].cy);
    }
}

TEST_F(SettingsDialog, InitialisationSetsTheDefaultsChecksTheirButtonsAndPlacesTheDialog) {
    // Each corner centres a box of 130 by 126 on the desktop: for 1024x768, (1024 - 130) / 2 = 447
    // and (768 - 126) / 2 = 321.
    const struct {
        int desktopWidth, desktopHeight;
        POINT corner;
    } desktops[] = {{1024, 768, {447, 321}}, {1280, 1024, {575, 449}}, {640, 480, {255, 177}}};
    for (const auto& desktop : desktops) {
        // SetUp resets the back end only once per test, so each further desktop needs its own
        // reset, made before its mode and script are set.
        headless::reset();
        headless::setDesktopMode(desktop.desktopWidth, desktop.desktopHeight, 32);
        // Starts at a value the handler is not expected to give, so the 0 checked below also
        // proves that the script ran.
        INT_PTR initResult = -1;
        // The script runs while the constructor of the window below is still at work, so it
        // reaches the object through currentWindow. Capturing by reference is fine because the
        // locals outlive that constructor.
        headless::setDialogScript([&](HWND dialog, DLGPROC proc) {
            const DemoWindow& w = *currentWindow;
            EXPECT_EQ(w.fullscreen, 1);
            EXPECT_EQ(w.width, 640);
            EXPECT_EQ(w.height, 480);
            EXPECT_EQ(w.bitsPerPixel, 32u);
            // The script runs after WM_INITDIALOG; see its answer by sending it again.
            initResult = proc(dialog, WM_INITDIALOG, 0, 0);
            proc(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        DemoWindow window(kTitle, true, 1);
        EXPECT_EQ(initResult, 0);
        // The checked buttons mirror the fields read in the script: 32 bits, 640x480 and
        // fullscreen.
        for (int id : {1005, 1006, 1009}) EXPECT_EQ(headless::dialogCheck(id), static_cast<int>(BST_CHECKED)) << id;
        for (int id : {1004, 1007, 1008}) EXPECT_EQ(headless::dialogCheck(id), static_cast<int>(BST_UNCHECKED)) << id;
        EXPECT_EQ(headless::lastDialogPosition().x, desktop.corner.x) << desktop.desktopWidth;
        EXPECT_EQ(headless::lastDialogPosition().y, desktop.corner.y);
        EXPECT_EQ(headless::lastDialogInsertAfter(), HWND_TOPMOST);
    }
}

TEST_F(SettingsDialog, CommandsAnswerOneAndOtherMessagesZero) {
    headless::setDialogScript([](HWND dialog, DLGPROC proc) {
        for (int id : {1004, 1005, 1006, 1007, 1008, 1009})
            EXPECT_EQ(proc(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0), 1) << id;
        EXPECT_EQ(proc(dialog, WM_COMMAND, 1234, 0), 0);
        // The group boxes carry the id -1, which arrives in a command's low word as 65535.
        // Narrowing to WORD first keeps the sign from filling the high bits of wParam.
        EXPECT_EQ(proc(dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(-1)), 0), 0);
        EXPECT_EQ(proc(dialog, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(proc(dialog, WM_KEYDOWN, VK_ESCAPE, 0), 0);
        // Comes last because it ends the dialog. The quit flag staying 0 below shows that neither
        // WM_CLOSE nor Escape, sent before it, counted as leaving.
        EXPECT_EQ(proc(dialog, WM_COMMAND, IDOK, 0), 1);
    });
    DemoWindow window(kTitle, true, 1);
    EXPECT_EQ(window.quit, 0);
}

struct Choice {
    const char* name;
    std::vector<WPARAM> commands;  // the last one ends the dialog
    std::int32_t width, height;
    std::uint32_t bits;
    std::int32_t fullscreen;
    std::int32_t quit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Choice.
// It makes failures show the case's name instead of a dump of the struct.
void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.name; }

class SettingsChoice : public DisplayTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(SettingsChoice, FieldsAndWindowFollowTheClicks) {
    const Choice& choice = GetParam();
    // scriptDialog is not used here, since it takes a braced list of int, while these commands are
    // a vector of WPARAM that may hold a notification code.
    headless::setDialogScript([&](HWND dialog, DLGPROC proc) {
        for (WPARAM command : choice.commands) proc(dialog, WM_COMMAND, command, 0);
    });
    DemoWindow window(kTitle, true, 1);
    EXPECT_EQ(window.width, choice.width);
    EXPECT_EQ(window.height, choice.height);
    EXPECT_EQ(window.bitsPerPixel, choice.bits);
    EXPECT_EQ(window.fullscreen, choice.fullscreen);
    EXPECT_EQ(window.quit, choice.quit);
    // A cancelled dialog creates no window, so the checks below, which read through hwnd, must not
    // be reached.
    if (choice.quit) {
        EXPECT_EQ(window.hwnd, nullptr);
        return;
    }
    ASSERT_NE(window.hwnd, nullptr);
    EXPECT_EQ(window.hwnd->width, choice.width);
    EXPECT_EQ(window.hwnd->height, choice.height);
    EXPECT_EQ(window.hwnd->x, 0);
    const DEVMODEA& mode = headless::lastDisplayMode();
    if (choice.fullscreen) {
        EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(choice.width));
        EXPECT_EQ(mode.dmPelsHeight, static_cast<DWORD>(choice.height));
        EXPECT_EQ(mode.dmBitsPerPel, choice.bits);
    } else {
        EXPECT_EQ(mode.dmSize, 0) << "windowed: the registry mode";
    }
}

// The notification code in the high word is not looked at.
constexpr WPARAM withNotification(int id) { return (static_cast<WPARAM>(0x0300) << 16) | static_cast<WPARAM>(id); }

// Each row's commands act in order on the defaults 640x480, 32 bits, fullscreen. In Windowed800,
// 1007 selects 800x600, 1009 flips fullscreen from 1 to 0 and IDOK accepts. In the last row
// IDCANCEL sets quit but does not restore the fields.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SettingsChoice,
    ::testing::Values(Choice{"TreatAtOnce", {IDOK}, 640, 480, 32, 1, 0},
                      Choice{"Windowed800", {1007, 1009, IDOK}, 800, 600, 32, 0, 0},
                      Choice{"Fullscreen1024At16", {1008, 1004, IDOK}, 1024, 768, 16, 1, 0},
                      Choice{"BoxTwiceIsUnchanged", {1009, 1009, IDOK}, 640, 480, 32, 1, 0},
                      Choice{"BackTo640And32", {1008, 1004, 1006, 1005, IDOK}, 640, 480, 32, 1, 0},
                      Choice{"NotificationIgnored", {withNotification(1007), IDOK}, 800, 600, 32, 1, 0},
                      Choice{"TrickKeepsTheChoices", {1007, 1009, IDCANCEL}, 800, 600, 32, 0, 1}),
    [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, FullscreenBoxFlipsAnyNonZeroValueToZero) {
    headless::setDialogScript([](HWND dialog, DLGPROC proc) {
        // The box itself only yields 0 or 1, so the script writes 5 straight into the field. The
        // flip is logical: 5 becomes 0, then 0 becomes 1, whereas flipping the lowest bit would
        // have given 4.
        currentWindow->fullscreen = 5;
        proc(dialog, WM_COMMAND, 1009, 0);
        EXPECT_EQ(currentWindow->fullscreen, 0);
        proc(dialog, WM_COMMAND, 1009, 0);
        EXPECT_EQ(currentWindow->fullscreen, 1);
        proc(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    DemoWindow window(kTitle, true, 1);
}

}  // namespace

// DemoWindow, part three: the settings dialog (resource 101) and its procedure.
#include "display/DemoWindow.h"
#include "display/SettingsControls.h"

#include <cstring>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Template order is also tab order; the group boxes start the two radio groups.
const DialogControl kSettingsControls[] = {
    {IDOK, "&Treat", "BUTTON", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 101, 68, 14},
    {IDCANCEL, "T&rick", "BUTTON", kChild | BS_PUSHBUTTON | WS_TABSTOP, 75, 101, 40, 14},
    {-1, "Colors", "BUTTON", kChild | BS_GROUPBOX | WS_GROUP, 7, 7, 108, 34},
    {IDC_DEPTH16, "&16 bpp", "BUTTON", kChild | BS_AUTORADIOBUTTON, 14, 18, 38, 10},
    {IDC_DEPTH32, "3&2 bpp", "BUTTON", kChild | BS_AUTORADIOBUTTON, 14, 28, 38, 10},
    {-1, "&Resolution", "BUTTON", kChild | BS_GROUPBOX | WS_GROUP, 7, 44, 108, 44},
    {IDC_MODE640, "640x480", "BUTTON", kChild | BS_AUTORADIOBUTTON, 13, 55, 43, 10},
    {IDC_MODE800, "800x600", "BUTTON", kChild | BS_AUTORADIOBUTTON, 13, 64, 43, 10},
    {IDC_MODE1024, "1024x768", "BUTTON", kChild | BS_AUTORADIOBUTTON, 13, 73, 47, 10},
    {IDC_FULLSCREEN, "&Fullscreen (alt+enter toggles)", "BUTTON", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 7, 90, 106,
     10},
};

// No system menu, so the caption has no close box.
constexpr DWORD kSettingsStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_SETFOREGROUND |
                                 DS_CENTER | DS_CENTERMOUSE | DS_NOFAILCREATE | DS_ABSALIGN;
// Pins the combined bits: a change to the flags above stops the build until this value is changed
// too.
static_assert(kSettingsStyle == 0x90C01AD1u, "settings dialog style");

// The control count comes from the table's size, so a new row needs no change here.
const DialogTemplate kSettingsDialog = {
    "Ostrel's Tivali Pop",
    kSettingsStyle,
    WS_EX_TOOLWINDOW,
    0,
    0,
    130,
    122,
    8,
    "MS Sans Serif",
    kSettingsControls,
    static_cast<int>(sizeof kSettingsControls / sizeof kSettingsControls[0]),
};

}  // namespace

const DialogTemplate* findDialogTemplate(int id) { return id == kSettingsDialogId ? &kSettingsDialog : nullptr; }

// Each click writes its choice straight into the window's members, so the OK button has nothing
// left to collect and only closes the dialog. The constructor reads those members once the dialog
// has ended. A return of 1 marks a message as handled; 0 leaves it to the dialog manager.
INT_PTR DemoWindow::handleDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        // These values and the three checks below must describe the same choice, because the
        // controls are never read back: pressing OK at once gives 640 x 480, 32 bits, fullscreen.
        fullscreen = 1;
        width = 640;
        height = 480;
        bitsPerPixel = 32;
        SendDlgItemMessageA(dialog, IDC_DEPTH32, BM_SETCHECK, BST_CHECKED, 0);
        SendDlgItemMessageA(dialog, IDC_MODE640, BM_SETCHECK, BST_CHECKED, 0);
        SendDlgItemMessageA(dialog, IDC_FULLSCREEN, BM_SETCHECK, BST_CHECKED, 0);

        DEVMODEA mode;
        std::memset(&mode, 0, sizeof mode);
        mode.dmSize = kDisplayModeSize;
        EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
        // Unsigned halves: the top-left corner lands 65 px left of and 63 px
        // above the screen's centre; the size is kept (SWP_NOSIZE).
        const int x = static_cast<int>(mode.dmPelsWidth / 2 - 65);
        // On a 1024 x 768 display the corner lands at x = 512 - 65 = 447 and y = 384 - 63 = 321.
        const int y = static_cast<int>(mode.dmPelsHeight / 2 - 63);
        SetWindowPos(dialog, HWND_TOPMOST, x, y, 100, 100, SWP_NOSIZE);
        return 0;  // the focus stays where the dialog manager left it
    }
    if (message != WM_COMMAND) return 0;

    // The low word is the control's id; the notification code in the high word is not looked at.
    switch (LOWORD(wParam)) {
    case IDOK:
        EndDialog(dialog, 1);
        return 1;
    case IDCANCEL:
        // Escape arrives as IDCANCEL too. The constructor tests quit after the dialog returns and
        // leaves before it registers a class or creates a window.
        quit = 1;
        EndDialog(dialog, 0);
        return 1;
    case IDC_DEPTH16:
        bitsPerPixel = 16;
        return 1;
    case IDC_DEPTH32:
        bitsPerPixel = 32;
        return 1;
    case IDC_MODE640:
        // Width and height change as a pair, since the display mode, the window and the viewport
        // all use both.
        width = 640;
        height = 480;
        return 1;
    case IDC_MODE800:
        width = 800;
        height = 600;
        return 1;
    case IDC_MODE1024:
        width = 1024;
        height = 768;
        return 1;
    case IDC_FULLSCREEN:
        // The automatic check box flips its own mark on a click, so flipping the member keeps the
        // two in step, provided both started out set in WM_INITDIALOG.
        fullscreen = fullscreen == 0 ? 1 : 0;
        return 1;
    default:
        return 0;
    }
}

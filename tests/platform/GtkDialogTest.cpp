// The settings dialog as GTK shows it at an X display (Xvfb in unattended
// runs), driven by clicks and keys through the toolkit's own event path, and
// the SDL window that follows it. Skipped without a display.
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "platform/WindowCore.h"
#include "platform/sdl/SdlHooks.h"

#include <SDL.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Drives a modal settings dialog from inside its own run and then checks what it left behind. A
// test usually registers a scripted user with whenShown and then constructs a DemoWindow, whose
// constructor blocks in the dialog while the script clicks and types. When it returns, the choices
// have become size, depth, fullscreen flag and a GL window, or quit is set. Other tests call
// DialogBoxParamA directly, one of them with a procedure that records its messages. The script has
// to be registered first, because nothing else answers the dialog.
constexpr const char* kTitle = "Vrok Demosystem";

// Message boxes the code under test raised, as "caption: text". It lives at file level because the
// hook that fills it is still installed after SetUp has returned; tests print the first entry when
// a window unexpectedly quits.
std::vector<std::string> boxes;

class GtkSettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test body does not run, but TearDown still
        // does, so TearDown must cope with a fixture that was not set up.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        sdlhooks::resetWindows();
        boxes.clear();
        sdlhooks::setMessageBoxHook([](HWND, const char* text, const char* caption, UINT) {
            boxes.push_back(std::string(caption) + ": " + text);
            return IDOK;
        });
        // The DemoWindow of an earlier test was a local variable and is gone by now, so neither a
        // pointer to it nor its clock may carry over.
        currentWindow = nullptr;
        lastClock = 0;
    }
    void TearDown() override {
        sdlhooks::setDialogShownHook(nullptr);
        sdlhooks::resetWindows();
    }

    // Runs `user` once the dialog is on screen. If the user leaves the
    // dialog open, it is ended with 99, so a broken wiring fails the test
    // instead of hanging it.
    static void whenShown(std::function<void(HWND)> user) {
        // The script is captured by value because the hook runs after whenShown has returned. What
        // the script itself captures by reference must live until the dialog has closed.
        sdlhooks::setDialogShownHook([user](HWND dialog) {
            user(dialog);
            EndDialog(dialog, 99);
        });
    }
};

TEST_F(GtkSettingsDialog, ShowsTheTemplateAndPlacesItLeftOfAndAboveTheCentre) {
    sdlhooks::DialogFacts facts;
    std::vector<std::string> labels;
    std::vector<int> checks;
    whenShown([&](HWND dialog) {
        // A fatal assertion in here leaves only the script, not the test; whenShown then still
        // ends the dialog.
        ASSERT_TRUE(sdlhooks::dialogFacts(dialog, &facts));
        for (int id : {1, 2, 1004, 1005, 1006, 1007, 1008, 1009})
            labels.push_back(sdlhooks::dialogControlLabel(dialog, id));
        for (int id : {1004, 1005, 1006, 1007, 1008, 1009})
            checks.push_back(sdlhooks::dialogControlChecked(dialog, id));
        sdlhooks::pressDialogKey(dialog, VK_ESCAPE);
    });
    // The dialog runs inside this constructor, so facts, labels and checks are filled once it
    // returns and must not be read earlier.
    DemoWindow window(kTitle, true, 1);

    DEVMODEA desktop{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop));
    EXPECT_EQ(facts.title, "Ostrel's Tivali Pop");
    EXPECT_FALSE(facts.deletable) << "no close box";
    EXPECT_TRUE(facts.keepAbove);
    // The offsets are plain pixels, not dialog units: on a 1024 x 768 desktop the dialog is
    // expected at 512 - 65 = 447 and 384 - 63 = 321.
    EXPECT_EQ(facts.x, static_cast<int>(desktop.dmPelsWidth / 2 - 65));
    EXPECT_EQ(facts.y, static_cast<int>(desktop.dmPelsHeight / 2 - 63));
    EXPECT_EQ(facts.defaultControlId, IDOK);
    // Just a lower bound, because pixels per dialog unit depend on the font. With a base of 6 by
    // 13, 130 and 122 units would be 195 and 198 pixels.
    EXPECT_GT(facts.clientWidth, 130);
    EXPECT_GT(facts.clientHeight, 122);
    EXPECT_EQ(labels, (std::vector<std::string>{"_Treat", "T_rick", "_16 bpp", "3_2 bpp", "640x480", "800x600",
                                                "1024x768", "_Fullscreen (alt+enter toggles)"}));
    // The defaults, in the order of the ids above: 32 bpp (1005), 640x480 (1006) and fullscreen
    // (1009). The tests below start from this state.
    EXPECT_EQ(checks, (std::vector<int>{0, 1, 1, 0, 0, 1}));

    // Escape is "T&rick": no window, the show does not start.
    EXPECT_EQ(window.quit, 1);
    EXPECT_EQ(window.hwnd, nullptr);
}

TEST_F(GtkSettingsDialog, ClicksAndMnemonicsChooseTheSettingsAndEnterStartsTheShow) {
    whenShown([](HWND dialog) {
        sdlhooks::pressDialogKey(dialog, '1');        // "&16 bpp", without Alt
        sdlhooks::pressDialogKey(dialog, 'F', true);  // "&Fullscreen", with Alt
        sdlhooks::clickDialogControl(dialog, 1007);   // "800x600"
        // Choosing 16 bpp must clear 32 bpp, and choosing 800x600 must clear 640x480, while
        // neither disturbs the other group. The fullscreen box was checked at first, so its one
        // key press turns it off.
        EXPECT_EQ(sdlhooks::dialogControlChecked(dialog, 1004), 1);
        EXPECT_EQ(sdlhooks::dialogControlChecked(dialog, 1005), 0) << "radio buttons exclude each other";
        EXPECT_EQ(sdlhooks::dialogControlChecked(dialog, 1006), 0);
        EXPECT_EQ(sdlhooks::dialogControlChecked(dialog, 1009), 0);
        sdlhooks::pressDialogKey(dialog, VK_RETURN);
    });
    DemoWindow window(kTitle, true, 1);

    // Fatal, because after a quit there may be no window or context for the checks below to use.
    ASSERT_EQ(window.quit, 0) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
    EXPECT_EQ(window.bitsPerPixel, 16u);
    EXPECT_EQ(window.fullscreen, 0);
    ASSERT_NE(window.hwnd, nullptr);
    EXPECT_TRUE(window.hwnd->visible);
    EXPECT_EQ(window.hwnd->width, 800);
    EXPECT_NE(window.hglrc, nullptr);
    // glGetString answers null when no context is current, so this shows that the constructor left
    // its context bound and not merely created.
    EXPECT_NE(glGetString(GL_RENDERER), nullptr);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
}

TEST_F(GtkSettingsDialog, NothingHasTheFocusAtFirstAndTabFollowsTheTemplatesTabStops) {
    std::vector<int> focus;
    whenShown([&focus](HWND dialog) {
        sdlhooks::DialogFacts facts;
        // The focus is read before Tab is pressed, so the first entry is the state at opening,
        // where 0 means no control. Five readings take in four Tab presses and show the wrap from
        // 1009 back to 1.
        for (int step = 0; step < 5; ++step) {
            ASSERT_TRUE(sdlhooks::dialogFacts(dialog, &facts));
            focus.push_back(facts.focusControlId);
            sdlhooks::pressDialogKey(dialog, VK_TAB);
        }
        sdlhooks::pressDialogKey(dialog, VK_ESCAPE);
    });
    DemoWindow window(kTitle, true, 1);
    // WM_INITDIALOG returns 0: no control is focused; then "&Treat", "T&rick",
    // the fullscreen box and round again. The radio buttons have no tab stop.
    EXPECT_EQ(focus, (std::vector<int>{0, 1, 2, 1009, 1}));
    EXPECT_EQ(window.quit, 1);
}

TEST_F(GtkSettingsDialog, TreatButtonWithTheDefaultsStartsFullscreenOrWindowedWhereTheModeIsMissing) {
    whenShown([](HWND dialog) {
        sdlhooks::clickDialogControl(dialog, 1009);
        sdlhooks::clickDialogControl(dialog, 1009);  // twice: as it was
        sdlhooks::clickDialogControl(dialog, IDOK);
    });
    DemoWindow window(kTitle, true, 1);
    ASSERT_EQ(window.quit, 0) << (boxes.empty() ? "" : boxes[0]);
    // The flag is expected to keep the dialog's choice whether or not the display could enter the
    // mode; the window's own size is checked separately below.
    EXPECT_EQ(window.fullscreen, 1);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.bitsPerPixel, 32u);
    // A refused mode change leaves a usable 640 x 480 window at the origin.
    EXPECT_EQ(window.hwnd->x, 0);
    EXPECT_EQ(window.hwnd->width, 640);
    window.frame();
    EXPECT_EQ(window.quit, 0);
}

TEST_F(GtkSettingsDialog, TerminationDuringTheDialogLeavesItLikeTrick) {
    bool guardFired = false;
    // Not whenShown, which would end the dialog with 99 after the script: here the dialog has to
    // close because of the signal alone.
    sdlhooks::setDialogShownHook([&](HWND) {
        // SDL video runs since WM_INITDIALOG asked for the desktop mode, so
        // SDL holds the signal; the dialog must notice it by itself.
        ASSERT_EQ(raise(SIGTERM), 0);
        // Only against a broken build: fail instead of waiting for ever.
        const guint guard = g_timeout_add_seconds(
            60,
            [](gpointer fired) {
                *static_cast<bool*>(fired) = true;
                return G_SOURCE_REMOVE;
            },
            &guardFired);
        while (currentWindow->quit == 0 && !guardFired) g_main_context_iteration(nullptr, TRUE);
        // A guard that fired has already removed itself, and GLib complains about removing an
        // unknown source. One that has not fired must go now, because it points at a local
        // variable.
        if (!guardFired) g_source_remove(guard);
    });
    DemoWindow window(kTitle, true, 1);
    EXPECT_FALSE(guardFired);
    EXPECT_EQ(window.quit, 1);
    EXPECT_EQ(window.hwnd, nullptr);
}

// SDL's desktop fullscreen flag contains the bit of SDL_WINDOW_FULLSCREEN, so both kinds of
// fullscreen count.
bool isFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Needs a current GL context, since the event is addressed to that context's window. It is only
// queued here; the next frame() acts on it.
void pushAltEnter() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&event);
}

TEST_F(GtkSettingsDialog, ModeTheDisplayHasIsEnteredAndAltEnterLeavesAndReentersIt) {
    DEVMODEA desktop{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop));
    const struct {
        DWORD width;
        int id;
    } resolutions[] = {{640, 1006}, {800, 1007}, {1024, 1008}};
    int id = 0;
    // Looks for the dialog's button that matches the desktop, so that the display surely has the
    // mode: a width of 1024 needs a height of 1024 * 3 / 4 = 768. An id of 0 means there is none.
    for (const auto& r : resolutions)
        if (r.width == desktop.dmPelsWidth && r.width * 3 / 4 == desktop.dmPelsHeight) id = r.id;
    if (id == 0 || desktop.dmBitsPerPel != 32) GTEST_SKIP() << "the screen's mode is not one the dialog offers";

    whenShown([id](HWND dialog) {
        sdlhooks::clickDialogControl(dialog, id);
        sdlhooks::clickDialogControl(dialog, IDOK);
    });
    DemoWindow window(kTitle, true, 1);
    ASSERT_EQ(window.quit, 0) << (boxes.empty() ? "" : boxes[0]);
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    EXPECT_TRUE(isFullscreen(sdlWindow));
    // The show starts fullscreen, so the first Alt+Enter must leave it and the second return to
    // it. Window and context have to stay the same through both, or GL objects would be lost.
    for (bool fullscreen : {false, true}) {
        pushAltEnter();
        window.frame();
        EXPECT_EQ(window.fullscreen, fullscreen ? 1 : 0);
        EXPECT_EQ(isFullscreen(sdlWindow), fullscreen);
        EXPECT_EQ(SDL_GL_GetCurrentContext(), static_cast<SDL_GLContext>(window.hglrc));
    }
}

// The dialog procedure of these tests: every message it gets, in order.
std::vector<std::pair<UINT, int>> seen;

// Ends the dialog with 40 plus the button's id, so the result tells which button closed it: 41 for
// IDOK, 42 for IDCANCEL. Checking 1005 during WM_INITDIALOG must not show up as a WM_COMMAND in
// seen.
INT_PTR recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG || message == WM_COMMAND) seen.emplace_back(message, static_cast<int>(LOWORD(wParam)));
    if (message == WM_INITDIALOG) SendDlgItemMessageA(dialog, 1005, BM_SETCHECK, BST_CHECKED, 0);
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        EndDialog(dialog, 40 + LOWORD(wParam));
    return message == WM_COMMAND ? 1 : 0;
}

TEST_F(GtkSettingsDialog, EveryClickReachesTheProcedureButSettingACheckDoesNot) {
    seen.clear();
    whenShown([](HWND dialog) {
        EXPECT_EQ(sdlhooks::dialogControlChecked(dialog, 1005), 1);
        EXPECT_EQ(sdlhooks::dialogControlChecked(dialog, 1006), 0) << "a group starts with none checked";
        sdlhooks::clickDialogControl(dialog, 1008);
        sdlhooks::clickDialogControl(dialog, 1009);
        sdlhooks::clickDialogControl(dialog, 1004);
        // Unlike the clicks around it, this change comes from the program, so the list expected
        // below has no second entry for 1004.
        SendDlgItemMessageA(dialog, 1004, BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_EQ(sdlhooks::dialogControlChecked(dialog, 1004), 0);
        EXPECT_EQ(sdlhooks::dialogControlChecked(dialog, 1008), 1) << "the other group is untouched";
        EXPECT_FALSE(sdlhooks::clickDialogControl(dialog, 4321));
        sdlhooks::clickDialogControl(dialog, IDCANCEL);
    });
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101), nullptr, recordingProc, 0);
    // 40 + IDCANCEL (2). whenShown calls EndDialog with 99 after the script, so this also shows
    // that the first result stands.
    EXPECT_EQ(result, 42);
    const std::vector<std::pair<UINT, int>> expected = {
        {WM_INITDIALOG, 0}, {WM_COMMAND, 1008}, {WM_COMMAND, 1009}, {WM_COMMAND, 1004}, {WM_COMMAND, IDCANCEL}};
    EXPECT_EQ(seen, expected);
}

TEST_F(GtkSettingsDialog, UnknownTemplatesAndMissingProceduresFailWithoutShowing) {
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(102), nullptr, recordingProc, 0), -1);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(101), nullptr, nullptr, 0), -1);
    EXPECT_FALSE(EndDialog(nullptr, 1));
    // A null dialog is answered with a plain failure value, as for EndDialog above, instead of
    // being dereferenced.
    EXPECT_EQ(SendDlgItemMessageA(nullptr, 1005, BM_SETCHECK, BST_CHECKED, 0), 0);
}

}  // namespace

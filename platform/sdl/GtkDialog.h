// The GTK side of a modal dialog built from a dialog template. Private to
// platform/sdl: shared by the dialog calls and the test hooks.
#pragma once

#include "platform/WindowCore.h"

#include <gtk/gtk.h>

#include <functional>
#include <vector>

namespace gtkdialog {

struct Control {
    int id;
    int kind;  // BS_ type, -1 for a control that is not a button
    GtkWidget* widget;
    int group;     // radio group, -1 when not an automatic radio button
    bool tabStop;  // WS_TABSTOP: Tab moves to it
};

struct Dialog {
    HWND__ handle;  // what the dialog procedure sees; not in WindowCore's list
    DLGPROC proc = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* fixed = nullptr;
    std::vector<Control> controls;
    // One hidden radio button per group: checked when none of the group's
    // buttons is, a state GTK's radio groups do not have by themselves.
    std::vector<GtkWidget*> groupBlanks;
    int defaultId = IDOK;
    bool settingCheck = false;  // BM_SETCHECK at work: no WM_COMMAND
    bool ended = false;
    INT_PTR result = 0;
    bool keepAbove = false;
    guint shownSource = 0;  // the pending run of the shown hook
    guint quitWatch = 0;    // the poll for a termination request
    bool shownHookRun = false;
};

// Starts GTK once; false, every time, in a process without a display.
bool startGtk();
// The open dialog with this handle, or null.
Dialog* dialogFor(HWND hwnd);
Control* controlFor(Dialog& dialog, int id);
// The control of an open dialog, or null.
Control* controlFor(HWND dialog, int id);
// The id of the control a widget stands for, 0 for a widget of none.
int controlIdOf(GtkWidget* widget);
// Makes the dialog's window and controls from its template, with the font
// size of the template in provider; nothing is shown yet.
void build(Dialog& dialog, const DialogTemplate& dialogTemplate, GtkCssProvider* provider);
// The hidden radio button of a group, made on first use.
GtkWidget* blankFor(Dialog& dialog, int group);
// Sends WM_COMMAND for control id, as a click on it does.
void command(Dialog& dialog, int id);

// The test hook run once a dialog is mapped (may be empty).
std::function<void(HWND)>& shownHook();

}  // namespace gtkdialog

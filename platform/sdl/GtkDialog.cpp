// SDL back end: modal dialogs from dialog templates, with GTK 3.
//
// Implements: DialogBoxParamA, EndDialog, SendDlgItemMessageA, and the
// placement of an open dialog for SetWindowPos. All on the program's one
// thread; the modal loop runs GTK's main context until EndDialog.
//
// The dialog is built by GtkDialogBuild.cpp. BM_SETCHECK changes a button
// without a WM_COMMAND. EndDialog keeps the first result it is given. If GTK
// cannot open a display, DialogBoxParamA returns -1 and shows nothing.
// Once SDL video runs, SDL holds SIGTERM and SIGINT as a quit event; while a
// dialog is open that request is polled and answered as IDCANCEL, as a
// window-manager close would be.
#include "platform/sdl/GtkDialog.h"

#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdint>

namespace gtkdialog {

namespace {

constexpr UINT kBmGetCheck = 0x00F0;
constexpr guint kQuitPollMs = 100;
constexpr UINT kSwpNoMove = 0x0002;
const HWND kHwndNoTopmost = reinterpret_cast<HWND>(-2);

std::vector<Dialog*>& openDialogs() {
    static std::vector<Dialog*> dialogs;
    return dialogs;
}

gboolean pollQuit(gpointer data) {
    Dialog& dialog = *static_cast<Dialog*>(data);
    if (!dialog.ended && sdlbackend::takeQuitRequest()) command(dialog, IDCANCEL);
    return G_SOURCE_CONTINUE;
}

void teardown(Dialog& dialog) {
    if (dialog.shownSource != 0) g_source_remove(dialog.shownSource);
    g_source_remove(dialog.quitWatch);
    auto& dialogs = openDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), &dialog), dialogs.end());
    if (dialogs.empty()) sdlbackend::dialogPlacer = nullptr;
    gtk_widget_destroy(dialog.window);
    for (GtkWidget* blank : dialog.groupBlanks) {
        gtk_widget_destroy(blank);
        g_object_unref(blank);
    }
    // Let the window leave the screen before the caller goes on.
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void setCheck(Dialog& dialog, Control& control, bool checked) {
    dialog.settingCheck = true;
    if (checked)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control.widget), TRUE);
    else if (control.group >= 0)
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(blankFor(dialog, control.group)), TRUE);
    else
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(control.widget), FALSE);
    dialog.settingCheck = false;
}

bool placeDialog(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Dialog* dialog = dialogFor(hwnd);
    if (dialog == nullptr) return false;
    GtkWindow* window = GTK_WINDOW(dialog->window);
    if ((flags & kSwpNoMove) == 0) {
        gtk_window_set_position(window, GTK_WIN_POS_NONE);
        gtk_window_move(window, x, y);
        dialog->handle.x = x;
        dialog->handle.y = y;
    }
    if ((flags & SWP_NOSIZE) == 0) gtk_window_resize(window, cx > 0 ? cx : 1, cy > 0 ? cy : 1);
    if (insertAfter == HWND_TOPMOST || insertAfter == kHwndNoTopmost) {
        dialog->keepAbove = insertAfter == HWND_TOPMOST;
        gtk_window_set_keep_above(window, dialog->keepAbove ? TRUE : FALSE);
    }
    if (flags & SWP_SHOWWINDOW) gtk_widget_show(dialog->window);
    return true;
}

}  // namespace

Dialog* dialogFor(HWND hwnd) {
    for (Dialog* dialog : openDialogs())
        if (&dialog->handle == hwnd) return dialog;
    return nullptr;
}

Control* controlFor(Dialog& dialog, int id) {
    for (Control& control : dialog.controls)
        if (control.id == id) return &control;
    return nullptr;
}

Control* controlFor(HWND hwnd, int id) {
    Dialog* dialog = dialogFor(hwnd);
    return dialog != nullptr ? controlFor(*dialog, id) : nullptr;
}

void command(Dialog& dialog, int id) {
    Control* control = controlFor(dialog, id);
    const LPARAM from = control != nullptr ? reinterpret_cast<LPARAM>(control->widget) : 0;
    // BN_CLICKED (0) in the high word.
    dialog.proc(&dialog.handle, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)), from);
}

std::function<void(HWND)>& shownHook() {
    static std::function<void(HWND)> hook;
    return hook;
}

}  // namespace gtkdialog

INT_PTR DialogBoxParamA(HINSTANCE, const char* templateName, HWND, DLGPROC dialogProc, LPARAM param) {
    const auto id = reinterpret_cast<std::uintptr_t>(templateName);
    if (id == 0 || id > 0xFFFF || dialogProc == nullptr) return -1;
    const DialogTemplate* dialogTemplate = findDialogTemplate(static_cast<int>(id));
    if (dialogTemplate == nullptr || !gtkdialog::startGtk()) return -1;

    gtkdialog::Dialog dialog;
    dialog.proc = dialogProc;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtkdialog::build(dialog, *dialogTemplate, provider);
    gtkdialog::openDialogs().push_back(&dialog);
    sdlbackend::dialogPlacer = gtkdialog::placeDialog;

    const INT_PTR setFocus = dialogProc(&dialog.handle, WM_INITDIALOG, 0, param);
    dialog.quitWatch = g_timeout_add(gtkdialog::kQuitPollMs, gtkdialog::pollQuit, &dialog);
    if (!dialog.ended) {
        gtk_widget_show(dialog.window);
        // A procedure that returns 0 from WM_INITDIALOG keeps the dialog
        // manager from focusing a control: nothing has the focus until the
        // user presses Tab (Enter still presses the default button).
        if (setFocus == 0) gtk_window_set_focus(GTK_WINDOW(dialog.window), nullptr);
        while (!dialog.ended) gtk_main_iteration();
    }
    gtkdialog::teardown(dialog);
    g_object_unref(provider);
    return dialog.result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    gtkdialog::Dialog* open = gtkdialog::dialogFor(dialog);
    if (open == nullptr) return FALSE;
    if (!open->ended)  // the first result given is the dialog's
        open->result = result;
    open->ended = true;
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int controlId, UINT message, WPARAM wParam, LPARAM) {
    gtkdialog::Control* control = gtkdialog::controlFor(dialog, controlId);
    if (control == nullptr || !GTK_IS_TOGGLE_BUTTON(control->widget)) return 0;
    if (message == BM_SETCHECK)
        gtkdialog::setCheck(*gtkdialog::dialogFor(dialog), *control, wParam != BST_UNCHECKED);
    else if (message == gtkdialog::kBmGetCheck)
        return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control->widget)) ? BST_CHECKED : BST_UNCHECKED;
    return 0;
}

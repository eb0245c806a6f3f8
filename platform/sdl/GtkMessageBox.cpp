// SDL back end: the box of MessageBoxA, drawn by GTK 3 as the dialogs are.
// Modal, on the program's one thread: GTK's main context runs until the box
// is answered (its OK button, Enter, Escape or closing it). SDL holds
// SIGTERM and SIGINT as a quit event; while the box is open that request is
// polled, closes the box as OK would, and is posted again, so that what
// follows the box sees it and the program ends in order.
#include "platform/sdl/GtkDialog.h"
#include "platform/sdl/SdlBackend.h"

namespace {

constexpr guint kQuitPollMs = 100;
constexpr UINT kIconMask = 0xF0;
constexpr UINT kIconQuestion = 0x20;
constexpr UINT kIconWarning = 0x30;
constexpr UINT kIconInformation = 0x40;

struct OpenBox {
    bool answered = false;
    bool quitAsked = false;
};

void onResponse(GtkDialog*, gint, gpointer data) { static_cast<OpenBox*>(data)->answered = true; }

gboolean pollQuit(gpointer data) {
    OpenBox& box = *static_cast<OpenBox*>(data);
    if (!box.answered && sdlbackend::takeQuitRequest()) box.answered = box.quitAsked = true;
    return G_SOURCE_CONTINUE;
}

// MB_ICON* as GTK's kinds; a box without an icon shows none.
GtkMessageType kindOf(UINT type) {
    switch (type & kIconMask) {
    case MB_ICONERROR:
        return GTK_MESSAGE_ERROR;
    case kIconWarning:
        return GTK_MESSAGE_WARNING;
    case kIconInformation:
        return GTK_MESSAGE_INFO;
    case kIconQuestion:
        return GTK_MESSAGE_QUESTION;
    default:
        return GTK_MESSAGE_OTHER;
    }
}

}  // namespace

// Here rather than with the dialogs, so that a program with message boxes
// and no dialog links without the dialog templates.
bool gtkdialog::startGtk() {
    static int started = -1;
    if (started < 0) {
        // The show prints numbers with the C locale's decimal point.
        gtk_disable_setlocale();
        started = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    }
    return started == 1;
}

bool sdlbackend::showGtkMessageBox(const char* text, const char* caption, UINT type) {
    if (!gtkdialog::startGtk()) return false;
    GtkWidget* window =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kindOf(type), GTK_BUTTONS_OK, "%s", text ? text : "");
    gtk_window_set_title(GTK_WINDOW(window), caption ? caption : "");
    // Above the show's window, which may be fullscreen.
    gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    OpenBox box;
    g_signal_connect(window, "response", G_CALLBACK(onResponse), &box);
    const guint quitWatch = g_timeout_add(kQuitPollMs, pollQuit, &box);
    gtk_widget_show_all(window);
    while (!box.answered) gtk_main_iteration();
    g_source_remove(quitWatch);
    gtk_widget_destroy(window);
    // Let the box leave the screen before the caller goes on.
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    if (box.quitAsked) postQuitRequest();
    return true;
}

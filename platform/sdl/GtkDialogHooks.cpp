// Test controls of the GTK dialogs (platform/sdl/SdlHooks.h): clicks and
// keys go through the toolkit's own event path, so they reach the same
// signal handlers as a user's. On the program's one thread, inside a modal
// loop.
#include "platform/sdl/GtkDialog.h"
#include "platform/sdl/SdlHooks.h"

namespace {

// Returns 0 for a key it does not know, which pressDialogKey reports as failure. Letters become
// lower-case keyvals, so no Shift is implied: 'T' is 19 past 'A' and gives GDK_KEY_a + 19, the
// keyval of t.
guint keyvalFor(int virtualKey) {
    if (virtualKey >= '0' && virtualKey <= '9') return GDK_KEY_0 + static_cast<guint>(virtualKey - '0');
    if (virtualKey >= 'A' && virtualKey <= 'Z') return GDK_KEY_a + static_cast<guint>(virtualKey - 'A');
    switch (virtualKey) {
    case VK_RETURN:
        return GDK_KEY_Return;
    case VK_ESCAPE:
        return GDK_KEY_Escape;
    case VK_TAB:
        return GDK_KEY_Tab;
    case VK_SPACE:
        return GDK_KEY_space;
    default:
        return 0;
    }
}

// Builds a key event by hand and passes it to GTK directly, so the handlers have already run when
// this returns.
void sendKey(GdkWindow* target, GdkEventType type, guint keyval, bool alt) {
    GdkDisplay* display = gdk_window_get_display(target);
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops the event's reference to its window, so the event needs one of its own.
    event->key.window = GDK_WINDOW(g_object_ref(target));
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.state = alt ? GDK_MOD1_MASK : 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // A keyval may sit on several keys of the layout; the first is used. If there is none, the
    // event goes out with the keyval alone.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    // g_free accepts null, so a failed lookup needs no separate path.
    g_free(keys);
    // A new event has no device, and GTK expects one on keyboard input.
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

}  // namespace

namespace sdlhooks {

// shownHook() gives access to the stored hook itself, so this replaces it. An empty function turns
// the hook off, as onMapped tests for one.
void setDialogShownHook(DialogShown hook) { gtkdialog::shownHook() = std::move(hook); }

bool clickDialogControl(HWND dialog, int controlId) {
    gtkdialog::Control* control = gtkdialog::controlFor(dialog, controlId);
    // Check boxes and radio buttons are GTK buttons too and can be clicked; labels and group boxes
    // give false.
    if (control == nullptr || !GTK_IS_BUTTON(control->widget)) return false;
    // On a check box or radio button the click changes the state first, and the command then comes
    // from onToggled.
    gtk_button_clicked(GTK_BUTTON(control->widget));
    return true;
}

bool pressDialogKey(HWND dialog, int virtualKey, bool alt) {
    gtkdialog::Dialog* open = gtkdialog::dialogFor(dialog);
    const guint keyval = keyvalFor(virtualKey);
    // A widget has no GdkWindow until it is realized, so a key sent too early gives false.
    GdkWindow* target = open != nullptr ? gtk_widget_get_window(open->window) : nullptr;
    if (target == nullptr || keyval == 0) return false;
    sendKey(target, GDK_KEY_PRESS, keyval, alt);
    sendKey(target, GDK_KEY_RELEASE, keyval, alt);
    return true;
}

bool dialogFacts(HWND dialog, DialogFacts* facts) {
    gtkdialog::Dialog* open = gtkdialog::dialogFor(dialog);
    if (open == nullptr || facts == nullptr) return false;
    GtkWindow* window = GTK_WINDOW(open->window);
    const char* title = gtk_window_get_title(window);
    facts->title = title != nullptr ? title : "";
    facts->deletable = gtk_window_get_deletable(window) != FALSE;
    facts->keepAbove = open->keepAbove;
    gtk_window_get_position(window, &facts->x, &facts->y);
    facts->clientWidth = gtk_widget_get_allocated_width(open->fixed);
    facts->clientHeight = gtk_widget_get_allocated_height(open->fixed);
    // With no default or focus widget these lookups give null, which controlIdOf turns into 0.
    facts->defaultControlId = gtkdialog::controlIdOf(gtk_window_get_default_widget(window));
    facts->focusControlId = gtkdialog::controlIdOf(gtk_window_get_focus(window));
    return true;
}

// A missing control and a control without a label both give an empty string.
std::string dialogControlLabel(HWND dialog, int controlId) {
    gtkdialog::Control* control = gtkdialog::controlFor(dialog, controlId);
    if (control == nullptr) return std::string();
    const char* label = nullptr;
    if (GTK_IS_BUTTON(control->widget))
        label = gtk_button_get_label(GTK_BUTTON(control->widget));
    else if (GTK_IS_FRAME(control->widget))
        label = gtk_label_get_label(GTK_LABEL(gtk_frame_get_label_widget(GTK_FRAME(control->widget))));
    else if (GTK_IS_LABEL(control->widget))
        label = gtk_label_get_label(GTK_LABEL(control->widget));
    return label != nullptr ? label : "";
}

int dialogControlChecked(HWND dialog, int controlId) {
    gtkdialog::Control* control = gtkdialog::controlFor(dialog, controlId);
    // -1 keeps "no such control, or not checkable" apart from BST_UNCHECKED, which is 0.
    if (control == nullptr || !GTK_IS_TOGGLE_BUTTON(control->widget)) return -1;
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(control->widget)) ? static_cast<int>(BST_CHECKED)
                                                                            : static_cast<int>(BST_UNCHECKED);
}

}  // namespace sdlhooks

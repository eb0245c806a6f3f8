// SDL back end: the GTK window of a dialog, built from its template, and
// the signal handlers that turn the user's actions into WM_COMMAND. On the
// program's one thread.
//
// A toplevel window with a caption and no close box; controls on a GtkFixed,
// placed in dialog units converted with the dialog font's average letter, as
// the dialog manager does. Every click, Enter (the focused push button, else
// the default one), Escape (IDCANCEL), a window-manager close (IDCANCEL) and
// a mnemonic (with or without Alt) reaches the dialog procedure as WM_COMMAND
// with the control id in the low word.
#include "platform/sdl/GtkDialog.h"

#include "platform/sdl/DialogLayout.h"

#include <string>
#include <vector>

namespace gtkdialog {

namespace {

constexpr DWORD kWsDisabled = 0x08000000u;
// makeWidget stores each control's id on its GObject under this key and controlIdOf reads it back,
// so a signal handler learns the id from the widget alone.
const char* const kIdKey = "vrok-control-id";
// Each letter once in either case: the sample line that measure lays out to derive the base units.
const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// GTK's check and radio buttons derive from GtkToggleButton, itself a GtkButton, so the button
// test alone would let them through. Null is accepted because a window may have no focus widget.
bool isPushButton(GtkWidget* widget) {
    return widget != nullptr && GTK_IS_BUTTON(widget) && !GTK_IS_TOGGLE_BUTTON(widget);
}

// data is the address given to g_signal_connect, so the Dialog must neither move nor be destroyed
// while its widgets can still emit signals. The same holds for the other handlers here.
void onClicked(GtkButton* button, gpointer data) {
    command(*static_cast<Dialog*>(data), controlIdOf(GTK_WIDGET(button)));
}

void onToggled(GtkToggleButton* button, gpointer data) {
    Dialog& dialog = *static_cast<Dialog*>(data);
    // GTK emits "toggled" for changes made by code as well as by the user; while settingCheck is
    // set, no command is sent.
    if (dialog.settingCheck) return;
    // A radio button that another one unchecks was not clicked.
    if (GTK_IS_RADIO_BUTTON(button) && !gtk_toggle_button_get_active(button)) return;
    command(dialog, controlIdOf(GTK_WIDGET(button)));
}

// Tab and Shift+Tab move through the controls the template marks
// WS_TABSTOP, in template order and round again, as the dialog manager
// does; the others (here the radio buttons) are reached by their mnemonics
// or the mouse. From no focus, Tab goes to the first and Shift+Tab to the last.
void moveTabFocus(Dialog& dialog, GtkWidget* window, bool backwards) {
    // Collected anew at each key press, so a control disabled or hidden since the last one is
    // skipped.
    std::vector<GtkWidget*> stops;
    int current = -1;
    for (const Control& control : dialog.controls) {
        if (!control.tabStop || !gtk_widget_is_sensitive(control.widget) || !gtk_widget_get_visible(control.widget))
            continue;
        // Taken before the push_back, so the size is the index this widget is about to get. It
        // stays -1 when the focus is on nothing or on a control that is no stop.
        if (control.widget == gtk_window_get_focus(GTK_WINDOW(window))) current = static_cast<int>(stops.size());
        stops.push_back(control.widget);
    }
    // With no stops the focus stays put, and the remainder below never divides by zero.
    if (stops.empty()) return;
    const int count = static_cast<int>(stops.size());
    // Going back adds count - 1 instead of subtracting 1, so the left side of % is never negative.
    // With 3 stops, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives (2 + 1) % 3 = 0.
    const int next = current < 0 ? (backwards ? count - 1 : 0) : (current + (backwards ? count - 1 : 1)) % count;
    gtk_widget_grab_focus(stops[static_cast<std::size_t>(next)]);
}

// Connected to the window, so it runs before GTK's own key handling. Returning TRUE ends the event
// there, which keeps GTK's Tab order and Enter activation from acting as well; FALSE lets the key
// go on to the focused widget.
gboolean onKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data) {
    Dialog& dialog = *static_cast<Dialog*>(data);
    switch (event->keyval) {
    case GDK_KEY_Escape:
        command(dialog, IDCANCEL);
        return TRUE;
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab:
        // Shift+Tab can arrive as its own keyval, ISO_Left_Tab, or as Tab with the Shift bit set;
        // both mean backwards.
        moveTabFocus(dialog, window, event->keyval == GDK_KEY_ISO_Left_Tab || (event->state & GDK_SHIFT_MASK) != 0);
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
        // A focused push button whose id is -1 does not count, and neither does a focused radio
        // button or check box: Enter then sends defaultId.
        command(dialog, isPushButton(focus) && controlIdOf(focus) != -1 ? controlIdOf(focus) : dialog.defaultId);
        return TRUE;
    }
    default:
        break;
    }
    // A dialog without text fields takes its mnemonics without Alt as well.
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    // The default mask leaves out Caps Lock and Num Lock, so these do not block a mnemonic, while
    // Shift, Ctrl and Alt do. Lower-casing the keyval lets a letter typed under Caps Lock match
    // too. The window's own mnemonic modifier is passed because GTK activates nothing when the
    // modifier differs. A key that matches no mnemonic, such as Space, usually yields FALSE and
    // goes on to the focused control.
    if (modifiers == 0)
        return gtk_window_mnemonic_activate(GTK_WINDOW(window), gdk_keyval_to_lower(event->keyval),
                                            gtk_window_get_mnemonic_modifier(GTK_WINDOW(window)));
    return FALSE;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    command(*static_cast<Dialog*>(data), IDCANCEL);
    return TRUE;  // the window stays until EndDialog
}

gboolean runShownHook(gpointer data) {
    Dialog& dialog = *static_cast<Dialog*>(data);
    // Returning G_SOURCE_REMOVE destroys this source, so its id is forgotten first; onMapped reads
    // 0 as "nothing queued".
    dialog.shownSource = 0;
    // Tested again because the dialog may have ended, or the hook been emptied, between the map
    // event and this idle call.
    if (!dialog.shownHookRun && !dialog.ended && shownHook()) {
        // Set before the call: if the hook itself lets events run, another map event must not
        // queue it a second time.
        dialog.shownHookRun = true;
        shownHook()(&dialog.handle);
    }
    return G_SOURCE_REMOVE;
}

// The hook is queued, not called, so it runs from the main loop once the map event has been dealt
// with. The three tests keep at most one call waiting and none after the hook has run. FALSE lets
// other handlers see the event.
gboolean onMapped(GtkWidget*, GdkEvent*, gpointer data) {
    Dialog& dialog = *static_cast<Dialog*>(data);
    if (shownHook() && !dialog.shownHookRun && dialog.shownSource == 0)
        dialog.shownSource = g_idle_add(runShownHook, &dialog);
    return FALSE;
}

// Makes the GTK widget for one template control, wires its signal and tags it with its id. The
// result carries a floating reference, which the container it is put into takes over.
GtkWidget* makeWidget(Dialog& dialog, const DialogControl& control, int kind, int group) {
    const std::string label = dialoglayout::mnemonicText(control.text);
    GtkWidget* widget = nullptr;
    if (kind == static_cast<int>(BS_PUSHBUTTON) || kind == static_cast<int>(BS_DEFPUSHBUTTON)) {
        widget = gtk_button_new_with_mnemonic(label.c_str());
        g_signal_connect(widget, "clicked", G_CALLBACK(onClicked), &dialog);
    } else if (kind == static_cast<int>(BS_AUTORADIOBUTTON)) {
        // GTK keeps one button of a radio group active. Joining the group of a blank button that
        // build never places lets the blank hold that state, so all the visible buttons can be
        // unchecked.
        widget =
            gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(blankFor(dialog, group)), label.c_str());
        g_signal_connect(widget, "toggled", G_CALLBACK(onToggled), &dialog);
    } else if (kind == static_cast<int>(BS_AUTOCHECKBOX)) {
        widget = gtk_check_button_new_with_mnemonic(label.c_str());
        g_signal_connect(widget, "toggled", G_CALLBACK(onToggled), &dialog);
    } else if (kind == static_cast<int>(BS_GROUPBOX)) {
        // The label is a widget of its own because a frame's plain text label would show the
        // mnemonic underscore instead of interpreting it.
        widget = gtk_frame_new(nullptr);
        gtk_frame_set_label_widget(GTK_FRAME(widget), gtk_label_new_with_mnemonic(label.c_str()));
    } else {
        // Each remaining kind becomes a text label, aligned left since GTK centres by default.
        widget = gtk_label_new_with_mnemonic(label.c_str());
        gtk_label_set_xalign(GTK_LABEL(widget), 0.0f);
    }
    // The id is packed into the pointer itself, so nothing is allocated or needs freeing. An id of
    // 0 reads back the same as no id at all.
    g_object_set_data(G_OBJECT(widget), kIdKey, GINT_TO_POINTER(control.id));
    return widget;
}

// The control a group box's mnemonic moves to: the next one that takes focus.
void linkGroupBoxMnemonics(Dialog& dialog) {
    // Needs the complete control list, as the target stands after the box in template order. Push
    // buttons, check boxes and radio buttons all pass the button test; labels and further boxes
    // are passed over. A box with no button after it keeps an unlinked mnemonic.
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        if (dialog.controls[i].kind != static_cast<int>(BS_GROUPBOX)) continue;
        GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(dialog.controls[i].widget));
        for (std::size_t j = i + 1; j < dialog.controls.size(); ++j)
            if (GTK_IS_BUTTON(dialog.controls[j].widget)) {
                gtk_label_set_mnemonic_widget(GTK_LABEL(label), dialog.controls[j].widget);
                break;
            }
    }
}

// Must run before measure, since the base units depend on the font size. A pointSize of 8 gives "*
// { font-size: 8pt; }"; without DS_SETFONT or a positive size the provider is not loaded here and
// the theme's size stays.
void addFontSize(GtkWidget* window, const DialogTemplate& dialogTemplate, GtkCssProvider* provider) {
    if ((dialogTemplate.style & DS_SETFONT) == 0 || dialogTemplate.pointSize <= 0) return;
    const std::string css = "* { font-size: " + std::to_string(dialogTemplate.pointSize) + "pt; }";
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    // A provider added to one widget's style context does not reach its children, which is why
    // applyFont repeats this for the controls.
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// Adds the provider to the widget and, by recursion, to everything inside it. forall also visits
// children that a container made for itself, so the labels within buttons and frames get the size
// too.
void applyFont(GtkWidget* widget, GtkCssProvider* provider) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) { applyFont(child, static_cast<GtkCssProvider*>(data)); }, provider);
}

// The layout takes its font from the window's style, so the size set by addFontSize counts even
// though the window is not on screen yet.
dialoglayout::BaseUnits measure(GtkWidget* window) {
    PangoLayout* layout = gtk_widget_create_pango_layout(window, kAlphabet);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // The layout was created for this call and belongs to it; without the unref it would leak.
    g_object_unref(layout);
    return dialoglayout::baseUnits(width, height);
}

GtkWidget* makeWindow(const DialogTemplate& dialogTemplate) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* gtkWindow = GTK_WINDOW(window);
    gtk_window_set_title(gtkWindow, dialogTemplate.caption ? dialogTemplate.caption : "");
    // A window that cannot be resized takes the size its content asks for, which is the request
    // build sets on the GtkFixed.
    gtk_window_set_resizable(gtkWindow, FALSE);
    gtk_window_set_deletable(gtkWindow, FALSE);  // no system menu, no close box
    gtk_window_set_modal(gtkWindow, TRUE);
    gtk_window_set_type_hint(gtkWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
    if (dialogTemplate.exStyle & WS_EX_TOOLWINDOW) {
        gtk_window_set_skip_taskbar_hint(gtkWindow, TRUE);
        gtk_window_set_skip_pager_hint(gtkWindow, TRUE);
    }
    // DS_CENTERMOUSE wins when both flags are set; with neither, the template's own position is
    // used.
    if (dialogTemplate.style & (DS_CENTER | DS_CENTERMOUSE))
        gtk_window_set_position(gtkWindow,
                                (dialogTemplate.style & DS_CENTERMOUSE) ? GTK_WIN_POS_MOUSE : GTK_WIN_POS_CENTER);
    else
        gtk_window_move(gtkWindow, dialogTemplate.x, dialogTemplate.y);
    return window;
}

}  // namespace

// Gives 0 for null and for a widget without a stored id, so callers can pass the result of a focus
// or default lookup straight in.
int controlIdOf(GtkWidget* widget) {
    return widget != nullptr ? GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kIdKey)) : 0;
}

// Returns the hidden button that anchors a radio group, making those still lacking: asking for
// group 2 with an empty list creates indexes 0, 1 and 2. group must not be negative, or the loop
// is skipped and the index falls outside the list.
GtkWidget* blankFor(Dialog& dialog, int group) {
    while (static_cast<int>(dialog.groupBlanks.size()) <= group) {
        GtkWidget* blank = gtk_radio_button_new(nullptr);
        // The blank goes into no container that would own it, so the dialog takes the reference
        // itself and must release it at the end.
        g_object_ref_sink(blank);
        dialog.groupBlanks.push_back(blank);
    }
    return dialog.groupBlanks[static_cast<std::size_t>(group)];
}

// The order matters: the window exists first, then gets its font, and only then can be measured
// for the units that size and place everything else. The controls and the GtkFixed are shown here,
// the window itself is not.
void build(Dialog& dialog, const DialogTemplate& dialogTemplate, GtkCssProvider* provider) {
    dialog.handle.title = dialogTemplate.caption ? dialogTemplate.caption : "";
    dialog.handle.style = dialogTemplate.style;
    dialog.handle.exStyle = dialogTemplate.exStyle;
    dialog.window = makeWindow(dialogTemplate);
    addFontSize(dialog.window, dialogTemplate, provider);
    const dialoglayout::BaseUnits base = measure(dialog.window);

    dialog.fixed = gtk_fixed_new();
    gtk_widget_set_size_request(dialog.fixed, dialoglayout::pixelsX(dialogTemplate.cx, base),
                                dialoglayout::pixelsY(dialogTemplate.cy, base));
    gtk_container_add(GTK_CONTAINER(dialog.window), dialog.fixed);

    // One group number for each control, under the same index as in the template.
    const std::vector<int> groups = dialoglayout::radioGroups(dialogTemplate);
    for (int i = 0; i < dialogTemplate.controlCount; ++i) {
        const DialogControl& control = dialogTemplate.controls[i];
        const int kind = dialoglayout::buttonKind(control);
        const int group = groups[static_cast<std::size_t>(i)];
        GtkWidget* widget = makeWidget(dialog, control, kind, group);
        gtk_widget_set_size_request(widget, dialoglayout::pixelsX(control.cx, base),
                                    dialoglayout::pixelsY(control.cy, base));
        gtk_fixed_put(GTK_FIXED(dialog.fixed), widget, dialoglayout::pixelsX(control.x, base),
                      dialoglayout::pixelsY(control.y, base));
        gtk_widget_set_sensitive(widget, (control.style & kWsDisabled) == 0);
        // show_all, because a button or frame also needs its inner label shown. A control without
        // WS_VISIBLE is still placed and recorded, just not shown.
        if (control.style & WS_VISIBLE) gtk_widget_show_all(widget);
        // Appended in template order, which moveTabFocus and linkGroupBoxMnemonics rely on.
        dialog.controls.push_back(Control{control.id, kind, widget, group, (control.style & WS_TABSTOP) != 0});
    }
    linkGroupBoxMnemonics(dialog);
    // Runs after the loop, since applyFont reaches only widgets that already exist.
    applyFont(dialog.fixed, provider);
    gtk_widget_show(dialog.fixed);

    dialog.defaultId = dialoglayout::defaultButtonId(dialogTemplate);
    // GTK accepts a widget as the window's default only once it can be one, hence the order of the
    // two calls. If the id names no push button, GTK gets no default, but onKeyPress still uses
    // defaultId.
    if (Control* button = controlFor(dialog, dialog.defaultId); button && isPushButton(button->widget)) {
        gtk_widget_set_can_default(button->widget, TRUE);
        gtk_window_set_default(GTK_WINDOW(dialog.window), button->widget);
    }
    g_signal_connect(dialog.window, "key-press-event", G_CALLBACK(onKeyPress), &dialog);
    g_signal_connect(dialog.window, "delete-event", G_CALLBACK(onDelete), &dialog);
    g_signal_connect(dialog.window, "map-event", G_CALLBACK(onMapped), &dialog);
}

}  // namespace gtkdialog

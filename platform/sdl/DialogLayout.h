// What building a dialog from its template needs besides the toolkit: dialog
// units to pixels, mnemonic texts, radio groups. Pure functions. Private to
// platform/sdl (and its tests).
#pragma once

#include "platform/Win32.h"

#include <string>
#include <vector>

namespace dialoglayout {

// Pixels per 4 horizontal and per 8 vertical dialog units, from the dialog
// font: the width of the 52 letters A-Z a-z and the line height, in pixels.
struct BaseUnits {
    int x;
    int y;
};
BaseUnits baseUnits(int alphabetWidth, int lineHeight);
int pixelsX(int units, BaseUnits base);  // rounded to nearest, as MulDiv
int pixelsY(int units, BaseUnits base);

// A control text with its "&" mnemonic written as the toolkit's "_": "&&" is
// a plain "&", a plain "_" is doubled.
std::string mnemonicText(const char* text);
// The mnemonic character in lower case, or 0 when the text has none.
char mnemonicKey(const char* text);

// The kind of a BUTTON control (its style's BS_ type), or -1 for other classes.
int buttonKind(const DialogControl& control);
// For each control, the radio group it belongs to (-1 for controls that are
// not automatic radio buttons). A control with WS_GROUP starts a new group.
std::vector<int> radioGroups(const DialogTemplate& dialog);
// The id the dialog's Enter key presses: its first BS_DEFPUSHBUTTON, else IDOK.
int defaultButtonId(const DialogTemplate& dialog);

}  // namespace dialoglayout

// Template-to-toolkit arithmetic for the GTK dialogs (see DialogLayout.h). Pure; any thread.
#include "platform/sdl/DialogLayout.h"

#include <strings.h>
#include <cctype>

namespace dialoglayout {

namespace {

// Rounds to nearest with halves away from zero: 5 * 6 / 4 is (30 + 2) / 4 = 8, and -5 gives -8.
// The denominator must be positive; the product is 64-bit so it cannot overflow.
int mulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

BaseUnits baseUnits(int alphabetWidth, int lineHeight) {
    // The average letter width, rounded as Windows rounds it.
    return BaseUnits{(alphabetWidth / 26 + 1) / 2, lineHeight};
}

int pixelsX(int units, BaseUnits base) { return mulDiv(units, base.x, 4); }
int pixelsY(int units, BaseUnits base) { return mulDiv(units, base.y, 8); }

// "&Save && a_b" becomes "_Save & a__b". A lone "&" at the end is dropped, and null text counts as
// empty.
std::string mnemonicText(const char* text) {
    std::string result;
    for (const char* c = text ? text : ""; *c != '\0'; ++c) {
        if (*c == '&') {
            if (c[1] == '&')
                result += *++c;
            else if (c[1] != '\0')
                result += '_';
        } else if (*c == '_') {
            result += "__";
        } else {
            result += *c;
        }
    }
    return result;
}

char mnemonicKey(const char* text) {
    for (const char* c = text ? text : ""; *c != '\0'; ++c) {
        if (*c != '&') continue;
        if (c[1] == '&') {
            ++c;
            continue;
        }
        // The cast matters because tolower is undefined for negative char values. A trailing "&"
        // yields the terminator, which is 0, the same as no mnemonic.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c[1])));
    }
    return 0;
}

int buttonKind(const DialogControl& control) {
    if (control.windowClass == nullptr || strcasecmp(control.windowClass, "BUTTON") != 0) return -1;
    return static_cast<int>(control.style & BS_TYPEMASK);
}

// The number advances only once the current group holds a radio button, so groups count up from 0
// without gaps. A WS_GROUP label, a WS_GROUP radio, a plain radio and a WS_GROUP radio give -1, 0,
// 0, 1.
std::vector<int> radioGroups(const DialogTemplate& dialog) {
    std::vector<int> groups(static_cast<std::size_t>(dialog.controlCount > 0 ? dialog.controlCount : 0), -1);
    int group = 0;
    bool groupUsed = false;
    for (int i = 0; i < dialog.controlCount; ++i) {
        const DialogControl& control = dialog.controls[i];
        if ((control.style & WS_GROUP) != 0 && groupUsed) {
            ++group;
            groupUsed = false;
        }
        if (buttonKind(control) == static_cast<int>(BS_AUTORADIOBUTTON)) {
            groups[static_cast<std::size_t>(i)] = group;
            groupUsed = true;
        }
    }
    return groups;
}

int defaultButtonId(const DialogTemplate& dialog) {
    for (int i = 0; i < dialog.controlCount; ++i)
        if (buttonKind(dialog.controls[i]) == static_cast<int>(BS_DEFPUSHBUTTON)) return dialog.controls[i].id;
    return IDOK;
}

}  // namespace dialoglayout

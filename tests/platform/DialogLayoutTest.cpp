// Dialog units, mnemonic texts and radio groups of a dialog template.
#include "platform/sdl/DialogLayout.h"

#include <gtest/gtest.h>

namespace {

// Checks the arithmetic and text rules behind a dialog's layout without opening a dialog. Font
// measurements become base units, which turn dialog units into pixels; ampersand texts become
// labels and keys; a flat list of controls yields radio groups and a default button. Small tables
// hold inputs beside the expected results.
TEST(DialogUnits, ScaleWithTheFontsAverageLetter) {
    // An 8-point dialog font at 96 dpi: 6 pixels per letter, 13 per line.
    const dialoglayout::BaseUnits base = dialoglayout::baseUnits(6 * 52 + 5, 13);
    EXPECT_EQ(base.x, 6);
    EXPECT_EQ(base.y, 13);
    const struct {
        int units, x, y;
    } cases[] = {{0, 0, 0}, {4, 6, 7}, {130, 195, 211}, {122, 183, 198}, {7, 11, 11}, {-65, -98, -106}};
    // X is units times 6 over 4 and y is units times 13 over 8, rounded to nearest with halves
    // away from zero: 7 units across give 10.5, so 11, and -65 give -97.5, so -98.
    for (const auto& c : cases) {
        EXPECT_EQ(dialoglayout::pixelsX(c.units, base), c.x) << c.units;
        EXPECT_EQ(dialoglayout::pixelsY(c.units, base), c.y) << c.units;
    }
    // A larger font gives a larger dialog.
    EXPECT_EQ(dialoglayout::baseUnits(9 * 52, 19).x, 9);
}

TEST(Mnemonics, AmpersandBecomesTheToolkitsUnderscore) {
    const struct {
        const char* text;
        const char* label;
        char key;
    } cases[] = {
        {"&Treat", "_Treat", 't'},
        {"T&rick", "T_rick", 'r'},
        {"3&2 bpp", "3_2 bpp", '2'},
        {"640x480", "640x480", 0},
        {"Salt && pepper", "Salt & pepper", 0},
        {"a_b &C", "a__b _C", 'c'},
        {"end&", "end", 0},
        {"", "", 0},
    };
    // A doubled ampersand stands for a literal one and yields no key. An underscore already in the
    // text is doubled, or the toolkit would take it for a mnemonic mark.
    for (const auto& c : cases) {
        EXPECT_EQ(dialoglayout::mnemonicText(c.text), c.label) << c.text;
        EXPECT_EQ(dialoglayout::mnemonicKey(c.text), c.key) << c.text;
    }
    EXPECT_EQ(dialoglayout::mnemonicText(nullptr), "");
}

TEST(RadioGroups, StartAtEachControlWithWsGroup) {
    const DialogControl controls[] = {
        {1, "OK", "BUTTON", BS_DEFPUSHBUTTON, 0, 0, 1, 1},
        {-1, "A", "BUTTON", BS_GROUPBOX | WS_GROUP, 0, 0, 1, 1},
        {10, "a1", "BUTTON", BS_AUTORADIOBUTTON, 0, 0, 1, 1},
        {11, "a2", "BUTTON", BS_AUTORADIOBUTTON, 0, 0, 1, 1},
        {12, "b1", "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 0, 0, 1, 1},
        {13, "b2", "button", BS_AUTORADIOBUTTON, 0, 0, 1, 1},
        {14, "box", "BUTTON", BS_AUTOCHECKBOX, 0, 0, 1, 1},
        {15, "b3", "BUTTON", BS_AUTORADIOBUTTON, 0, 0, 1, 1},
        {-1, "B", "BUTTON", BS_GROUPBOX | WS_GROUP, 0, 0, 1, 1},
        {16, "c1", "BUTTON", BS_AUTORADIOBUTTON, 0, 0, 1, 1},
        {17, "text", "STATIC", BS_AUTORADIOBUTTON, 0, 0, 1, 1},
    };
    const DialogTemplate dialog{"t", 0, 0, 0, 0, 10, 10, 8, "x", controls, 11};
    // Group 1 runs from b1 to b3: the check box between them gets -1 but does not end the group.
    // The last control has radio style bits but is no button, so it gets -1 too.
    EXPECT_EQ(dialoglayout::radioGroups(dialog), (std::vector<int>{-1, -1, 0, 0, 1, 1, -1, 1, -1, 2, -1}));
    EXPECT_EQ(dialoglayout::buttonKind(controls[10]), -1);
    EXPECT_EQ(dialoglayout::defaultButtonId(dialog), 1);

    const DialogTemplate noDefault{"t", 0, 0, 0, 0, 10, 10, 8, "x", controls + 1, 3};
    EXPECT_EQ(dialoglayout::defaultButtonId(noDefault), IDOK);
}

}  // namespace

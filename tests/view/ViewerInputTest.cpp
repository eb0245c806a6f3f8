// What the viewer reads and lays out, without GL: the typed go-to, the
// keys a prompt takes, the markers file (written, read back, and refused
// with the line at fault), and the overlay's fixed layout at 640 x 480.
#include "tools/view/GoTo.h"
#include "tools/view/Marks.h"
#include "tools/view/Overlay.h"
#include "tools/view/Prompt.h"
#include "tools/view/ViewerTimeline.h"

#include "platform/Win32.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using viewer::kLastFrame;

// Two orders: order 0 from 0 ms, order 1 from 374.7 ms.
SongRows smallTune() {
    // Fields are order, pattern, row and start in ms. The fractional starts matter: a place lands
    // on the first whole ms at or after its row starts, so 374.7 gives 375 and 499.6 gives 500.
    // Order 1 has only rows 0 and 1, and there is no order 2, which the refused places below rely
    // on.
    return SongRows({{0, 4, 0, 0.0}, {0, 4, 1, 125.0}, {0, 4, 2, 250.0}, {1, 2, 0, 374.7}, {1, 2, 1, 499.6}});
}

// The shape of the text picks its meaning: digits alone are ms, a colon with a point is
// minutes:seconds.fraction, and a colon without a point is order:row. So "0:1" is row 1 of order
// 0, at 125 ms, and not one second.
TEST(GoTo, TimesMillisecondsAndPlacesInTheTune) {
    const SongRows rows = smallTune();
    // The fraction is read as decimals of a second, so ".5" is 500 ms and ".05" is 50 ms, with one
    // to three digits. Seconds take two digits and stay below 60. The last frame, 121999, is still
    // accepted; "2:02.000" comes to 122000 and is refused just as the plain number is.
    const struct {
        const char* text;
        bool ok;
        std::uint32_t ms;
    } cases[] = {
        {"63000", true, 63000},     {"0", true, 0},           {"121999", true, 121999}, {"122000", false, 0},
        {"01:03.000", true, 63000}, {"1:03.5", true, 63500},  {"1:03.05", true, 63050}, {"2:01.999", true, 121999},
        {"2:02.000", false, 0},     {"1:60.000", false, 0},   {"1:3.000", false, 0},    {"1:03.1234", false, 0},
        {"1:03.", false, 0},        {":03.5", false, 0},      {"1.5:03", false, 0},     {"0:1", true, 125},
        {"1:0", true, 375},         {"1:1", true, 500},       {"1:2", false, 0},        {"2:0", false, 0},
        {"", false, 0},             {"12a", false, 0},        {"1:2:3", false, 0},      {"9999999999", false, 0},
    };
    for (const auto& c : cases) {
        // A value no case expects, so a parse that returns true without setting ms fails the
        // comparison.
        std::uint32_t ms = 12345;
        std::string problem;
        EXPECT_EQ(viewer::parseGoTo(c.text, rows, kLastFrame, ms, problem), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << c.text;
        } else {
            EXPECT_FALSE(problem.empty()) << c.text;
        }
    }
}

TEST(Prompt, TakesWhatItsLineMayHoldAndClosesOnEscape) {
    Prompt goTo;
    goTo.open(Prompt::Kind::goTo);
    // 0xBA is the colon key, 0xBE the point and 0xBD the minus; the number pad's 5 types the same
    // digit as the main row. Keys the line may not hold still answer typing, so the text has to be
    // checked to see that they were dropped.
    for (const int key : {int('1'), 0xBA, int('0'), int('3'), 0xBE, VK_NUMPAD0 + 5, int('X'), VK_SPACE, 0xBD})
        EXPECT_EQ(goTo.key(key, false), Prompt::Result::typing);
    EXPECT_EQ(goTo.text(), "1:03.5") << "letters, spaces and '-' are not part of a time";
    EXPECT_EQ(goTo.key(VK_BACK, false), Prompt::Result::typing);
    EXPECT_EQ(goTo.text(), "1:03.");
    // Return reports entered without judging the text: "1:03." is among the times parseGoTo
    // refuses above.
    EXPECT_EQ(goTo.key(VK_RETURN, false), Prompt::Result::entered);
    EXPECT_EQ(goTo.key(VK_ESCAPE, false), Prompt::Result::cancelled);
    EXPECT_FALSE(goTo.isOpen());

    Prompt name;
    name.open(Prompt::Kind::markerName);
    // Letters are lower case unless Shift is held, and the minus key gives '_' with Shift and '-'
    // without.
    const struct {
        int key;
        bool shift;
    } keys[] = {{'C', false}, {'U', true}, {'T', false}, {VK_SPACE, false}, {'2', false}, {0xBD, true}, {0xBD, false}};
    for (const auto& k : keys) name.key(k.key, k.shift);
    EXPECT_EQ(name.text(), "cUt 2_-");
    // The last '_' is the cursor that line() appends; the one before the '-' was typed.
    EXPECT_EQ(name.line(), "marker name: cUt 2_-_");
    // Seven characters are already in, so 60 more run past the limit and the surplus is dropped.
    for (int i = 0; i < 60; ++i) name.key('A', false);
    EXPECT_EQ(name.text().size(), kMaxMarkerName);
}

TEST(Marks, AFileWrittenReadsBackAsItWas) {
    ViewerMarks marks;
    marks.add(63000, "candy cut");
    marks.add(7000, "orbit");
    marks.add(121999, "the last frame");
    // Four adds leave three markers, sorted by time although 63000 was added first.
    marks.add(7000, "orbit again");  // one a ms: renamed
    marks.hasIn = true;
    marks.in = 87000;
    marks.hasOut = true;
    marks.out = 95000;
    marks.loop = true;
    // Speed is counted in quarters: 2 is 0.5x, 4 is 1x.
    marks.speed = 2;
    ViewerMarks back;
    std::string problem;
    ASSERT_TRUE(readMarksText(marksText(marks), kLastFrame, back, problem)) << problem << "\n" << marksText(marks);
    ASSERT_EQ(back.markers.size(), 3u);
    EXPECT_EQ(back.markers[0].ms, 7000u);
    EXPECT_EQ(back.markers[0].name, "orbit again");
    EXPECT_EQ(back.markers[2].name, "the last frame");
    EXPECT_TRUE(back.hasIn && back.hasOut && back.loop);
    EXPECT_EQ(back.in, 87000u);
    EXPECT_EQ(back.out, 95000u);
    EXPECT_EQ(back.speed, 2);
    // Comparing the texts also covers what is not checked one by one, such as the middle marker.
    EXPECT_EQ(marksText(back), marksText(marks));
    // Stepping through them, held at the ends; dropping one.
    EXPECT_EQ(back.next(0), 7000u);
    // The step is strictly past the given time, so standing on a marker moves to its neighbour;
    // with none left the time comes back unchanged.
    EXPECT_EQ(back.next(7000), 63000u);
    EXPECT_EQ(back.next(121999), 121999u);
    EXPECT_EQ(back.previous(63000), 7000u);
    EXPECT_EQ(back.previous(7000), 7000u);
    EXPECT_TRUE(back.remove(63000));
    EXPECT_FALSE(back.remove(63000));
    EXPECT_EQ(back.next(7000), 121999u);
}

TEST(Marks, AHandEditedFileReadsAndADamagedLineIsNamed) {
    const struct {
        const char* text;
        const char* problem;  // null: reads
    } cases[] = {
        {"", nullptr},
        {"# just a comment\n\n63000 cut\r\n7000 a name, with: anything.\n", nullptr},
        {"speed 2x\nloop off\nin 5\n", nullptr},
        {"63000 cut\nspeed 3x\n", "line 2: speed is 0.25x, 0.5x, 1x or 2x"},
        {"in -5\n", "line 1: in needs a time of 0 to 121999 ms"},
        {"out 122000\n", "line 1: out needs a time of 0 to 121999 ms"},
        {"loop maybe\n", "line 1: loop is on or off"},
        {"122000 too late\n", "line 1: a marker's time is 0 to 121999 ms"},
        {"1000\n", "line 1: a marker's name is 1 to 40 characters"},
        {"1000 \x01\x02\n", "line 1: a marker's name is 1 to 40 characters"},
        {"\n\n\nfrobnicate 3\n", "line 4: not a marker, speed, in, out or loop"},
        {"00000000001 nine digits at most\n", "line 1: a marker's time is 0 to 121999 ms"},
    };
    for (const auto& c : cases) {
        ViewerMarks marks;
        // A marker from before the read shows whether a refused text was partly taken: in "63000
        // cut\nspeed 3x\n" the first line is good, yet it must not be added when the second fails.
        marks.add(5, "kept");
        std::string problem;
        const bool read = readMarksText(c.text, kLastFrame, marks, problem);
        EXPECT_EQ(read, c.problem == nullptr) << c.text << ": " << problem;
        if (c.problem != nullptr) {
            EXPECT_EQ(problem, c.problem) << c.text;
            ASSERT_EQ(marks.markers.size(), 1u) << "a damaged file changes nothing";
            EXPECT_EQ(marks.markers[0].name, "kept");
        }
    }
    // The table only shows that such a name reads; this checks that its comma, colon and point are
    // kept.
    ViewerMarks marks;
    std::string problem;
    ASSERT_TRUE(readMarksText("7000 a name, with: anything.\n", kLastFrame, marks, problem));
    EXPECT_EQ(marks.markers[0].name, "a name, with: anything.");
}

// An overlay as full as it gets: the widest numbers, the longest scene
// name, the loop, a marker, a long message, the keys.
OverlayInfo fullOverlay() {
    OverlayInfo info;
    info.width = 640;
    info.height = 480;
    info.t = 121999;
    info.scene = "greetings";
    info.place = {255, 255, 255};
    // 0.25x, a longer text than 1x.
    info.speed = 1;
    info.fps = 999;
    info.loop = true;
    info.hasIn = info.hasOut = true;
    info.loopIn = 100000;
    info.loopOut = 110000;
    info.flash = 1.0f;
    info.marker = std::string(kMaxMarkerName, 'w');
    info.help = true;
    // 220 characters, to hold an overlong message to the frame's edges.
    info.message = "missing or damaged: " + std::string(200, 'x');
    return info;
}

TEST(Overlay, EverythingFitsAt640By480AboveTheTimeline) {
    for (const bool prompt : {false, true}) {
        OverlayInfo info = fullOverlay();
        if (prompt) info.prompt = "go to (mm:ss.mmm, ms, order:row): 01:23.456789_";
        const std::vector<OverlayLine> lines = overlayLines(info);
        // Keeps the checks below from passing on a list that is nearly empty.
        EXPECT_GE(lines.size(), 30u);
        for (const OverlayLine& line : lines) {
            EXPECT_GE(line.left, 0) << line.text;
            EXPECT_LE(line.right, info.width) << line.text;
            EXPECT_GE(line.top, 0) << line.text;
            EXPECT_LE(line.bottom, timelineTop(info.height) - 2) << line.text;
        }
        // No two boxes overlap.
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const OverlayLine &a = lines[i], &b = lines[j];
                // Boxes may touch: one ending at x = 100 and another starting there count as
                // apart.
                const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
                EXPECT_TRUE(apart) << "'" << a.text << "' and '" << b.text << "'";
            }
    }
}

TEST(Overlay, TheLayoutStaysPutAsTheNumbersChange) {
    OverlayInfo wide = fullOverlay();
    OverlayInfo narrow = wide;
    narrow.t = 0;
    narrow.scene = "logo";
    narrow.place = {0, 0, 0};
    narrow.speed = 4;
    narrow.fps = 5;
    narrow.loopIn = 0;
    narrow.loopOut = 1;
    // Turning the loop off does not drop its line, which depends on the in and out points; it then
    // ends in "off".
    narrow.loop = false;
    narrow.flash = 0.0f;
    const std::vector<OverlayLine> a = overlayLines(wide), b = overlayLines(narrow);
    // Must hold before the loop below, which indexes both lists with one counter.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << a[i].text;
        EXPECT_EQ(a[i].y, b[i].y) << a[i].text;
    }
    // The fields of the first two lines keep their columns.
    EXPECT_EQ(a[0].text.size(), b[0].text.size()) << a[0].text << " / " << b[0].text;
    // Different texts at the same column: the speed is aligned left.
    EXPECT_EQ(a[1].text.find("0.25x"), b[1].text.find("1x")) << a[1].text << " / " << b[1].text;
    EXPECT_EQ(a[1].text.find("flash"), b[1].text.find("flash"));
    // A line left out leaves the others where they were; so does the state.
    OverlayInfo bare = narrow;
    bare.hasIn = bare.hasOut = false;
    bare.marker.clear();
    bare.message.clear();
    bare.help = false;
    bare.paused = true;
    // A negative flash leaves the field out of the line, unlike 0.
    bare.flash = -1.0f;
    const std::vector<OverlayLine> c = overlayLines(bare);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].y, b[1].y);
    // "paused" takes the place of the frame rate. The searched text includes the padding of the
    // three-wide number, so both positions are the start of the field.
    EXPECT_EQ(c[1].text.find("paused"), b[1].text.find("  5 fps"));
    EXPECT_EQ(c[1].text.find("flash"), std::string::npos);
    EXPECT_EQ(c[0].text, "00:00.000  order   0  pattern   0  row   0");
    EXPECT_EQ(b[2].text, "loop 00:00.000 - 00:00.001  off");
}

}  // namespace

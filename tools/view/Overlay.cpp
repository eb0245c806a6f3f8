/*
 * Draws lines of text and a timeline over a finished frame, using plain coloured OpenGL quads and
 * no textures. drawOverlay saves the GL state and sets up window-pixel coordinates, draws each box
 * and text that overlayLines has placed, paints the timeline and restores the state. overlayLines
 * itself makes no GL calls, so the layout can be worked out without a rendering context. The
 * drawing helpers count on the state that saveState sets, blending above all.
 */
#include "tools/view/Overlay.h"

#include "assets/Multitexture.h"
#include "platform/GL.h"
#include "tools/view/ViewerTimeline.h"

#include "app/Flash.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// A 5 x 7 pixel font of the characters the overlay writes: each glyph is
// seven rows, top first, of five bits, the leftmost the highest.
struct Glyph {
    char c;
    unsigned char rows[7];
};

const Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}}, {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}}, {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'g', {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}}, {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}}, {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}}, {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},
    {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}}, {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}}, {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}}, {'y', {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}},
    {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C}}, {'q', {0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}}, {'z', {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'[', {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}}, {']', {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
};

constexpr int kScale = 2;             // screen pixels a font pixel
// At a scale of 2 a character takes 12 pixels: 10 for its five columns and 2 for the gap. The text
// is 14 pixels high.
constexpr int kAdvance = 6 * kScale;  // a glyph and its gap
constexpr int kTextHeight = 7 * kScale;
constexpr int kMargin = 8;
constexpr int kTimelineHeight = 18;

// Capitals are written as small letters.
const Glyph* glyphFor(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;  // a space, or a character the overlay never writes
}

// Gives only the four corners, so it must be called between glBegin(GL_QUADS) and glEnd.
void rectangle(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
}

// Opens its own glBegin, so it must not be called inside another one. The position moves on in the
// loop's header, which makes a space or an unknown character leave an empty cell instead of
// closing up the line.
void text(const char* s, int x, int y, int scale = kScale) {
    glBegin(GL_QUADS);
    for (; *s != '\0'; ++s, x += 6 * scale) {
        const Glyph* g = glyphFor(*s);
        if (g == nullptr) continue;
        // The mask starts at the highest of the five bits and moves right with the column, so a
        // row of 0x11 would light columns 0 and 4. Each lit bit becomes a square of scale by scale
        // pixels.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col)) {
                    const float px = static_cast<float>(x + col * scale), py = static_cast<float>(y + row * scale);
                    rectangle(px, py, px + scale, py + scale);
                }
    }
    glEnd();
}

// A line on its dark box, so that it reads over a white frame.
void drawLine(const OverlayLine& line) {
    // Indexed by OverlayLine::Tone, so the rows must stay in the order plain, loop, message,
    // prompt, help, and a new tone needs its own row here.
    static const float kTones[][3] = {
        {1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.55f}, {1.0f, 0.6f, 0.4f}, {0.55f, 0.85f, 1.0f}, {1.0f, 1.0f, 0.75f}};
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    glBegin(GL_QUADS);
    rectangle(static_cast<float>(line.left), static_cast<float>(line.top), static_cast<float>(line.right),
              static_cast<float>(line.bottom));
    glEnd();
    const float* tone = kTones[line.tone];
    glColor4f(tone[0], tone[1], tone[2], 0.95f);
    text(line.text.c_str(), line.x, line.y);
}

// Everything the overlay changes goes on the attribute and matrix stacks.
void saveState(int width, int height) {
    // Pushed before the first glMatrixMode call, so that the matrix mode saved is the caller's.
    // The attribute stack does not hold the matrices themselves, hence the two glPushMatrix calls
    // below.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);  // window pixels, y down
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glDepthRange(0.0, 1.0);
    // Unit 0 comes last so that it is the active one while the overlay draws. Texturing has to be
    // off on both units, or the quads would take on a texture left bound by the scene.
    for (const GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Undoes saveState. The attributes are popped last because the glMatrixMode calls here change the
// matrix mode once more, and the pop puts the caller's back.
void restoreState() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();  // the matrix mode, enables, units, colour, blend, viewport...
}


// Two columns of at most kHelpWidth characters.
const char* const kHelp[] = {
    "space    pause, play",     "left rt  1 s back, on",    " shift   10 s back, on",
    "up down  a row back, on",  " shift   a pattern",       "pgup dn  cut, past flash",
    " shift   the cut itself",  "f        next flash peak", " shift   flash peak back",
    "1 to 7   a scene's start", "g        go to time, row", ", .      a frame back, on",
    "home end first, last",     "i o      loop in, out",    "l        loop on, off",
    "[ ]      slower, faster",  "m        marker here",     "n        next marker",
    " shift   marker before",   "delete   drop marker",     "r        read files again",
    "p        write a png",     "tab      overlay",         "? h      these keys",
    "escape   quit",            "click, drag the timeline",
};
// Sets where the second column of keys starts, so a longer entry in the first would run into it:
// (25 + 1) * 12 puts the columns 312 pixels apart.
constexpr int kHelpWidth = 25;
// 22 pixels a row. A line's box is 20 high, its text of 14 with 3 above and 3 below, which leaves
// 2 pixels between boxes.
constexpr int kRowPitch = kTextHeight + 8;

// The timeline: the scenes as stretches named, the flashes, the cuts, the
// loop and the time shown, over a dark band that reads over a white frame.
void timeline(const OverlayInfo& info) {
    const int w = info.width;
    const float top = static_cast<float>(timelineTop(info.height)), bottom = static_cast<float>(info.height - 2);
    const auto x = [w](std::uint32_t t) { return static_cast<float>(viewer::columnAt(t, w)); };
    // One batch holds all the bars. Depth testing is off, so later quads cover earlier ones and
    // the order here is the stacking order: scenes, flashes, loop, markers, cuts, then the time
    // shown on top.
    glBegin(GL_QUADS);
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f);
    rectangle(0, top - 2, static_cast<float>(w), bottom + 2);
    for (int i = 0; i < kSceneCount; ++i) {
        const std::uint32_t first = kSceneWindows[i].first;
        // A scene lasts until the next one starts, and the last until kShowEnd. That last stretch
        // is drawn to the window's right edge.
        const std::uint32_t end = i + 1 < kSceneCount ? kSceneWindows[i + 1].first : kShowEnd;
        const float shade = i % 2 == 0 ? 0.30f : 0.20f;
        glColor4f(shade, shade, shade + 0.08f, 0.9f);
        rectangle(x(first), top, end >= kShowEnd ? static_cast<float>(w) : x(end), bottom);
    }
    // The flashes: an orange stretch at the bar's foot, brightest at the peak.
    for (const TimeWindow& flashWindow : kFlashWindows) {
        glColor4f(1.0f, 0.55f, 0.1f, 0.95f);
        // At least 2 pixels wide, so that a short flash does not vanish on a narrow window.
        rectangle(x(flashWindow.first), bottom - 5, std::max(x(flashWindow.last), x(flashWindow.first) + 2), bottom);
        // The peak is taken as the middle of the window: a flash from 1000 to 1400 peaks at 1200.
        // Halving the difference avoids the overflow that adding both unsigned times could bring.
        const std::uint32_t peak = flashWindow.first + (flashWindow.last - flashWindow.first) / 2;
        glColor4f(1.0f, 0.9f, 0.2f, 1.0f);
        rectangle(x(peak) - 1, bottom - 8, x(peak) + 2, bottom);
    }
    // The loop: a green band over its stretch, and its points.
    if (info.hasIn && info.hasOut && info.loopIn < info.loopOut) {
        // The band stays visible but fainter while looping is off. It needs both points in the
        // right order, whereas each point below is drawn as soon as it is set.
        glColor4f(0.2f, 0.9f, 0.3f, info.loop ? 0.45f : 0.18f);
        rectangle(x(info.loopIn), top, x(info.loopOut), bottom);
    }
    glColor4f(0.2f, 1.0f, 0.3f, 1.0f);
    if (info.hasIn) rectangle(x(info.loopIn), top - 2, x(info.loopIn) + 2, bottom + 2);
    if (info.hasOut) rectangle(x(info.loopOut) - 1, top - 2, x(info.loopOut) + 1, bottom + 2);
    // The markers: light blue, above the bar.
    glColor4f(0.35f, 0.85f, 1.0f, 1.0f);
    for (const std::uint32_t marker : info.markers) rectangle(x(marker), top - 5, x(marker) + 2, bottom - 6);
    // The cuts.
    glColor4f(1.0f, 1.0f, 1.0f, 0.9f);
    // Starts at 1 because the first scene's start is not a cut.
    for (int i = 1; i < kSceneCount; ++i) rectangle(x(kSceneWindows[i].first), top, x(kSceneWindows[i].first) + 1, bottom);
    // The time shown: white with black edges.
    const float now = x(info.t);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    // Black, 5 pixels wide; the white bar laid over it is 3 wide, which leaves a black pixel on
    // each side.
    rectangle(now - 2, top - 2, now + 3, bottom + 2);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    rectangle(now - 1, top - 2, now + 2, bottom + 2);
    glEnd();
    // The scenes' names, where they fit.
    glColor4f(0.95f, 0.95f, 0.95f, 0.95f);
    for (int i = 0; i < kSceneCount; ++i) {
        const float first = x(kSceneWindows[i].first);
        const float end = i + 1 < kSceneCount ? x(kSceneWindows[i + 1].first) : static_cast<float>(w);
        // Names are written at scale 1, 6 pixels a character. A name of ten letters needs 60
        // pixels and is left out when its scene's stretch is under 64.
        const auto length = static_cast<float>(std::strlen(kSceneWindows[i].name) * 6);
        if (end - first >= length + 4) text(kSceneWindows[i].name, static_cast<int>(first) + 3, static_cast<int>(top) + 2, 1);
    }
}

}  // namespace

// The band is 18 pixels high and ends 2 above the window's bottom, so a height of 480 gives 460.
// timeline draws from this same value, which keeps presses and picture in step.
int timelineTop(int height) { return height - 2 - kTimelineHeight; }

namespace {

// Builds the line and the box around it. The last character's gap already gives 2 pixels on the
// right, so adding 2 there matches the 4 on the left: ten characters at x 8 get a box from 4 to
// 130. The width is measured first, since the text is moved away afterwards.
OverlayLine lineAt(OverlayLine::Tone tone, std::string text, int x, int y) {
    const int width = static_cast<int>(text.size()) * kAdvance;
    return {tone, std::move(text), x, y, x - 4, y - 3, x + width + 2, y + kTextHeight + 3};
}

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
    // vsnprintf cuts anything longer than 127 characters and still ends the string, so a long
    // field cannot overrun the buffer.
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// `text` cut to `room` characters, its end shown by "...".
std::string fitted(const std::string& text, int room) {
    // Below four characters there is no space for a letter and the dots, so the text is returned
    // whole. Otherwise 40 characters in a room of 20 become the first 17 and "...".
    if (room < 4 || static_cast<int>(text.size()) <= room) return text;
    return text.substr(0, static_cast<std::size_t>(room - 3)) + "...";
}

}  // namespace

// Each kind of line has its own row: 0 the time, 1 the status, 2 the loop, 3 the marker, 4 the
// prompt or message, and the keys from 5 on. A line that is absent leaves its row empty, and the
// others do not move up.
std::vector<OverlayLine> overlayLines(const OverlayInfo& info) {
    std::vector<OverlayLine> lines;
    const auto rowY = [](int row) { return kMargin + row * kRowPitch; };
    // The time and the tune's place: numbers right-aligned in fixed widths.
    const std::string place = info.place.order >= 0 ? formatted("order %3d  pattern %3d  row %3d", info.place.order,
                                                                info.place.pattern, info.place.row)
                                                    : std::string("order ---  pattern ---  row ---");
    lines.push_back(lineAt(OverlayLine::plain, viewer::clockText(info.t) + "  " + place, kMargin, rowY(0)));
    // The scene, the speed, paused or the frame rate, the flash's level.
    const std::string state = info.paused ? "paused" : formatted("%3.0f fps", std::min(info.fps, 999.0));
    // The scene's name is both padded and cut to nine characters, which holds the fields after it
    // in place. The flash goes at the end, where its coming and going shifts nothing.
    std::string status = formatted("%-9.9s  %-5s  %-7s", info.scene, viewer::speedText(info.speed).c_str(), state.c_str());
    if (info.flash >= 0.0f) status += formatted("  flash %4.2f", static_cast<double>(info.flash));
    lines.push_back(lineAt(OverlayLine::plain, status, kMargin, rowY(1)));
    if (info.hasIn || info.hasOut) {
        const std::string none = "--:--.---";
        lines.push_back(lineAt(OverlayLine::loop,
                               "loop " + (info.hasIn ? viewer::clockText(info.loopIn) : none) + " - " +
                                   (info.hasOut ? viewer::clockText(info.loopOut) : none) + (info.loop ? "  on" : "  off"),
                               kMargin, rowY(2)));
    }
    // How many whole characters fit between the margins, with 6 pixels set aside for the box's
    // edges. A width of 640 gives 618 / 12, so 51.
    const int room = (info.width - 2 * kMargin - 6) / kAdvance;
    if (!info.marker.empty())
        lines.push_back(lineAt(OverlayLine::loop, fitted("marker " + info.marker, room), kMargin, rowY(3)));
    if (!info.prompt.empty())
        lines.push_back(lineAt(OverlayLine::prompt, fitted(info.prompt, room), kMargin, rowY(4)));
    else if (!info.message.empty())
        lines.push_back(lineAt(OverlayLine::message, fitted(info.message, room), kMargin, rowY(4)));
    if (info.help) {
        constexpr int kHelpLines = static_cast<int>(sizeof kHelp / sizeof kHelp[0]);
        // Rounded up, so that an odd count puts the extra key in the first column. The list fills
        // downwards: 26 entries make 13 rows, and entry 13 starts the second column.
        constexpr int kRows = (kHelpLines + 1) / 2;
        for (int i = 0; i < kHelpLines; ++i) {
            const int column = i / kRows, row = i % kRows;
            lines.push_back(lineAt(OverlayLine::help, kHelp[i], kMargin + column * (kHelpWidth + 1) * kAdvance,
                                   rowY(5) + 4 + row * (kTextHeight + 6)));
        }
    }
    return lines;
}

void drawOverlay(const OverlayInfo& info) {
    // A window without area has nothing to show, and glOrtho rejects a zero width or height. Past
    // this point saveState and restoreState must stay paired, with no return between them.
    if (info.width <= 0 || info.height <= 0) return;
    saveState(info.width, info.height);
    for (const OverlayLine& line : overlayLines(info)) drawLine(line);
    timeline(info);
    restoreState();
}

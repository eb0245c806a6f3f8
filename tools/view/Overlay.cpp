/*
 * Draws the viewer's status lines, key help and timeline over the picture already in the frame
 * buffer, with immediate-mode OpenGL and no textures: letters, boxes and marks are all filled
 * quads. drawOverlay saves the GL state and sets up a projection in window pixels, stacks the text
 * lines downwards from the top, draws the timeline along the foot and restores the state. The
 * helpers in between rely on that projection and on blending being on. Depth testing is off, so
 * what is drawn later covers what came before, and the order of the calls decides what stays
 * visible.
 */
#include "tools/view/Overlay.h"

#include "assets/Multitexture.h"
#include "platform/GL.h"
#include "tools/view/ViewerTimeline.h"

#include "app/Flash.h"

#include <algorithm>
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
// Five columns and an empty one, 12 pixels at this scale, the same for each character, which lets
// the help text line up its columns with spaces.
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

// Gives only the four corners, in the current colour, so it must be called between
// glBegin(GL_QUADS) and glEnd.
void rectangle(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
}

// Opens its own glBegin, so it must not be called while another is open. The colour is the
// caller's.
void text(const char* s, int x, int y, int scale = kScale) {
    glBegin(GL_QUADS);
    for (; *s != '\0'; ++s, x += 6 * scale) {
        const Glyph* g = glyphFor(*s);
        // The loop's header still moves x on, so a character without a glyph leaves a blank of
        // full width.
        if (g == nullptr) continue;
        // Column 0 is bit 0x10 and column 4 is bit 0x01: a row of 0x11 lights the two outer
        // columns. Each lit bit becomes a square of `scale` pixels.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col)) {
                    const float px = static_cast<float>(x + col * scale), py = static_cast<float>(y + row * scale);
                    rectangle(px, py, px + scale, py + scale);
                }
    }
    glEnd();
}

// A line of text on a dark box, so that it reads over a white frame.
void boxedText(const std::string& line, int x, int y, float r, float g, float b) {
    // Counts the gap after the last glyph as well. Five characters give 60, the last glyph ends at
    // x + 58 and the box at x + 62, which leaves 4 pixels free on either side.
    const float width = static_cast<float>(line.size() * kAdvance);
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    glBegin(GL_QUADS);
    rectangle(x - 4, y - 3, x + width + 2, y + kTextHeight + 3);
    glEnd();
    glColor4f(r, g, b, 0.95f);
    text(line.c_str(), x, y);
}

// Everything the overlay changes goes on the attribute and matrix stacks.
void saveState(int width, int height) {
    // Comes before the first glMatrixMode so that the caller's matrix mode is saved too. The
    // attribute stack does not hold the matrices themselves, hence the two glPushMatrix calls.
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
    // Unit 0 comes last and so stays the active one. With texturing left on, a bound texture would
    // tint the plain colours.
    for (const GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    // This also stops depth writes, so the depth buffer is left as it was.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // A picture drawn in wireframe would otherwise leave the letters as outlines.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Must be paired with saveState. The attributes are popped last because the glMatrixMode calls
// here would otherwise change the matrix mode just restored.
void restoreState() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();  // the matrix mode, enables, units, colour, blend, viewport...
}


// One boxed line each. A new entry should keep to characters that have a glyph, since others come
// out blank.
const char* const kHelp[] = {
    "space        pause, play",
    "left right   1 s back, on (shift: 10 s)",
    "pgup pgdn    the cut before, after",
    ", .          a frame (1/60 s) back, on",
    "home end     the first, the last frame",
    "i o          the loop's in, out point here",
    "l            the loop on, off",
    "[ ]          slower, faster (0.25x to 2x)",
    "r            read the archive and tune again",
    "p            write the picture as a png",
    "tab          the overlay off, on",
    "? h          these keys",
    "escape       quit",
    "click, drag on the timeline: go there",
};

// The timeline: the scenes as stretches named, the flashes, the cuts, the
// loop and the time shown, over a dark band that reads over a white frame.
void timeline(const OverlayInfo& info) {
    const int w = info.width;
    const float top = static_cast<float>(timelineTop(info.height)), bottom = static_cast<float>(info.height - 2);
    // Times become columns through this one mapping, so scenes, flashes, loop points and the time
    // shown line up.
    const auto x = [w](std::uint32_t t) { return static_cast<float>(viewer::columnAt(t, w)); };
    glBegin(GL_QUADS);
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f);
    rectangle(0, top - 2, static_cast<float>(w), bottom + 2);
    for (int i = 0; i < kSceneCount; ++i) {
        const std::uint32_t first = kSceneWindows[i].first;
        // A scene is drawn up to the start of the next, not to its own end, so the stretches meet
        // without a hole. This needs the scenes in order of time.
        const std::uint32_t end = i + 1 < kSceneCount ? kSceneWindows[i + 1].first : kShowEnd;
        const float shade = i % 2 == 0 ? 0.30f : 0.20f;
        glColor4f(shade, shade, shade + 0.08f, 0.9f);
        // The last stretch goes to the window's edge, whatever column the show's end maps to.
        rectangle(x(first), top, end >= kShowEnd ? static_cast<float>(w) : x(end), bottom);
    }
    // The flashes: an orange stretch at the bar's foot, brightest at the peak.
    for (const TimeWindow& flashWindow : kFlashWindows) {
        glColor4f(1.0f, 0.55f, 0.1f, 0.95f);
        // At least 2 pixels wide, so that a flash shorter than a column still shows.
        rectangle(x(flashWindow.first), bottom - 5, std::max(x(flashWindow.last), x(flashWindow.first) + 2), bottom);
        // The middle of the window: 1000 to 1300 peaks at 1150. The times are unsigned, so `last`
        // must not lie before `first`.
        const std::uint32_t peak = flashWindow.first + (flashWindow.last - flashWindow.first) / 2;
        glColor4f(1.0f, 0.9f, 0.2f, 1.0f);
        rectangle(x(peak) - 1, bottom - 8, x(peak) + 2, bottom);
    }
    // The loop: a green band over its stretch, and its points.
    if (info.hasIn && info.hasOut && info.loopIn < info.loopOut) {
        // Stronger while the loop is on, faint while it is only marked out; the scenes show
        // through both.
        glColor4f(0.2f, 0.9f, 0.3f, info.loop ? 0.45f : 0.18f);
        rectangle(x(info.loopIn), top, x(info.loopOut), bottom);
    }
    glColor4f(0.2f, 1.0f, 0.3f, 1.0f);
    // The points are drawn even if just one is set or the stretch is empty, and stand out 2 pixels
    // above and below the bar.
    if (info.hasIn) rectangle(x(info.loopIn), top - 2, x(info.loopIn) + 2, bottom + 2);
    if (info.hasOut) rectangle(x(info.loopOut) - 1, top - 2, x(info.loopOut) + 1, bottom + 2);
    // The cuts.
    glColor4f(1.0f, 1.0f, 1.0f, 0.9f);
    // Starts at 1 because the first scene has no cut before it.
    for (int i = 1; i < kSceneCount; ++i) rectangle(x(kSceneWindows[i].first), top, x(kSceneWindows[i].first) + 1, bottom);
    // The time shown: white with black edges.
    const float now = x(info.t);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    // Five black pixels under three white ones leave an edge of one on each side. Drawn after the
    // other marks, so none of them hides it.
    rectangle(now - 2, top - 2, now + 3, bottom + 2);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    rectangle(now - 1, top - 2, now + 2, bottom + 2);
    // The quads must be closed here, as text() opens its own.
    glEnd();
    // The scenes' names, where they fit.
    glColor4f(0.95f, 0.95f, 0.95f, 0.95f);
    for (int i = 0; i < kSceneCount; ++i) {
        const float first = x(kSceneWindows[i].first);
        const float end = i + 1 < kSceneCount ? x(kSceneWindows[i + 1].first) : static_cast<float>(w);
        const auto length = static_cast<float>(std::strlen(kSceneWindows[i].name) * 6);
        // At scale 1 a name of 5 characters takes 30 pixels and needs a stretch of 34. It ends 9
        // pixels below the top, just clear of the flash peaks, which begin at 10.
        if (end - first >= length + 4) text(kSceneWindows[i].name, static_cast<int>(first) + 3, static_cast<int>(top) + 2, 1);
    }
}

}  // namespace

// In a window 480 high the bar runs from 460 to 478, and its dark band from 458 to 480.
int timelineTop(int height) { return height - 2 - kTimelineHeight; }

void drawOverlay(const OverlayInfo& info) {
    // glOrtho refuses an empty range. Returning before saveState leaves nothing to restore.
    if (info.width <= 0 || info.height <= 0) return;
    saveState(info.width, info.height);

    std::string line = viewer::clockText(info.t);
    // A negative order means there is no place in the tune to show.
    if (info.place.order >= 0) {
        char place[64];
        std::snprintf(place, sizeof place, "  order %d  pattern %d  row %d", info.place.order, info.place.pattern,
                      info.place.row);
        line += place;
    }
    line += std::string("  ") + info.scene + "  " + viewer::speedText(info.speed);
    if (info.paused) {
        line += "  paused";
    } else {
        char fps[32];
        std::snprintf(fps, sizeof fps, "  %.0f fps", info.fps);
        line += fps;
    }
    if (info.loop) line += "  loop";
    // y is where the next line goes. A line that is left out does not move it, so no gap appears.
    int y = kMargin;
    boxedText(line, kMargin, y, 1.0f, 1.0f, 1.0f);
    y += kTextHeight + 8;
    if (info.hasIn || info.hasOut) {
        std::string points = "loop " + (info.hasIn ? viewer::clockText(info.loopIn) : std::string("--:--.---")) + " - " +
                             (info.hasOut ? viewer::clockText(info.loopOut) : std::string("--:--.---"));
        if (!info.loop) points += " (l: on)";
        boxedText(points, kMargin, y, 0.5f, 1.0f, 0.55f);
        y += kTextHeight + 8;
    }
    if (!info.message.empty()) {
        boxedText(info.message, kMargin, y, 1.0f, 0.6f, 0.4f);
        y += kTextHeight + 8;
    }
    if (info.help) {
        y += 4;
        for (const char* key : kHelp) {
            boxedText(key, kMargin, y, 1.0f, 1.0f, 0.75f);
            // The step of 20 equals the height of a box, so the half-clear boxes meet without a
            // darker overlap.
            y += kTextHeight + 6;
        }
    }
    // Drawn after the text, so it stays readable where the help reaches down to it in a low
    // window.
    timeline(info);
    restoreState();
}

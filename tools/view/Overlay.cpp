#include "tools/view/Overlay.h"

#include "assets/Multitexture.h"
#include "platform/GL.h"
#include "tools/view/ViewerTimeline.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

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
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
};

constexpr int kScale = 2;             // screen pixels a font pixel
constexpr int kAdvance = 6 * kScale;  // a glyph and its gap
constexpr int kTextHeight = 7 * kScale;
constexpr int kMargin = 8;
constexpr int kBarHeight = 4;

const Glyph* glyphFor(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;  // a space, or a character the overlay never writes
}

void rectangle(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
}

void text(const char* s, int x, int y) {
    glBegin(GL_QUADS);
    for (; *s != '\0'; ++s, x += kAdvance) {
        const Glyph* g = glyphFor(*s);
        if (g == nullptr) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row] & (0x10 >> col)) {
                    const float px = static_cast<float>(x + col * kScale), py = static_cast<float>(y + row * kScale);
                    rectangle(px, py, px + kScale, py + kScale);
                }
    }
    glEnd();
}

// Everything the overlay changes goes on the attribute and matrix stacks.
void saveState(int width, int height) {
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

void restoreState() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();  // the matrix mode, enables, units, colour, blend, viewport...
}

}  // namespace

void drawOverlay(const OverlayInfo& info) {
    if (info.width <= 0 || info.height <= 0) return;
    saveState(info.width, info.height);

    char line[96];
    std::snprintf(line, sizeof line, "%06u ms  %s  %.0f fps%s", info.t, info.scene, info.fps,
                  info.paused ? "  paused" : "");
    const float textWidth = static_cast<float>(std::strlen(line) * kAdvance);
    glColor4f(0.0f, 0.0f, 0.0f, 0.55f);
    glBegin(GL_QUADS);
    rectangle(kMargin - 4, kMargin - 4, kMargin + textWidth + 2, kMargin + kTextHeight + 4);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 0.9f);
    text(line, kMargin, kMargin);

    // The timeline: the whole show across the window, played part brighter,
    // a tick at each cut.
    const float w = static_cast<float>(info.width), bottom = static_cast<float>(info.height - kMargin);
    const float top = bottom - kBarHeight;
    const float played = w * static_cast<float>(info.t) / static_cast<float>(kShowEnd);
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
    rectangle(0, top, w, bottom);
    glColor4f(1.0f, 0.8f, 0.3f, 0.85f);
    rectangle(0, top, played, bottom);
    glColor4f(1.0f, 1.0f, 1.0f, 0.9f);
    for (const SceneWindow& scene : kSceneWindows) {
        const float x = w * static_cast<float>(scene.first) / static_cast<float>(kShowEnd);
        rectangle(x, top - 3, x + 2, bottom + 3);
    }
    glEnd();

    restoreState();
}

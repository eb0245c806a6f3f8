// The three credits: a role over a name, light on pure black. The tunnel
// scene blends them by their own colour, so black lets the scene through
// and white covers it; each sits where its quad shows on the screen.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"

namespace content {
namespace {

constexpr int kEdge = 512;

// (cx, cy): where the lettering's middle goes, chosen for where the quad of
// each credit stands at full size (its lower right runs off the screen).
Image credit(const char* role, const char* name, float cx, float cy, Rgb accent) {
    Image image(kEdge, kEdge, hex(0x000000));
    const Font gothic(fonts::kGothicDemi);
    const Font book(fonts::kGothicBook);
    const Plane roleMask = textMask(kEdge, book, role, 34.0f, cx, cy - 58.0f, 8.0f);
    const Plane nameMask = textMask(kEdge, gothic, name, 104.0f, cx, cy + 12.0f, 2.0f);
    // A dim halo darkens the scene a little around the letters, for reading.
    Plane halo = nameMask;
    halo.maxWith(roleMask);
    blur(halo, 9.0f);
    image.glow(halo, accent, 0.35f);
    Plane rule(kEdge, kEdge);
    const TextBox box = gothic.box(name, 104.0f, 2.0f);
    const float half = box.width() / 2.0f, below = cy + 12.0f + box.height() / 2.0f + 12.0f;
    drawSegment(rule, {cx - half, below}, {cx + half, below}, 2.0f);
    image.paint(rule, accent);
    image.paint(roleMask, hex(0xC8F4FF));
    image.paint(nameMask, hex(0xFFF8EC));
    return image;
}

}  // namespace

Image makeCreditFamoq() { return credit("music", "Famoq", 205.0f, 196.0f, hex(0xFF5FA8)); }
Image makeCreditTibon() { return credit("code", "Tibon", 282.0f, 196.0f, hex(0x5FD8FF)); }
Image makeCreditRuzel() { return credit("graphics", "Ruzel", 205.0f, 196.0f, hex(0xFFC23D)); }

}  // namespace content

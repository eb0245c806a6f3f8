// Lettering through FreeType: unhinted outlines, placed at fractional pixel
// positions, rendered as 8-bit coverage. The result depends only on the text,
// the size and the font file (so on the Debian font package's version).
#pragma once

#include "tools/content/drawing/Plane.h"

#include <memory>
#include <string>

namespace content {

// Font files of the Debian package fonts-urw-base35, a round geometric sans
// in two weights, as fontconfig found them when the build was configured.
namespace fonts {
inline constexpr const char* kGothicDemi = VROK_FONT_GOTHIC_DEMI;
inline constexpr const char* kGothicBook = VROK_FONT_GOTHIC_BOOK;
}  // namespace fonts

// The ink box of a text, in pixels relative to the pen's start on the
// baseline; y grows downwards (top is negative above the baseline).
struct TextBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

class Font {
public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool ok() const;
    const std::string& path() const { return path_; }

    // Pen advance of the whole text, `tracking` pixels added after each letter but the last.
    float advance(const std::string& text, float size, float tracking = 0.0f) const;
    // Ink bounds of the text (grown by `stroke` on every side).
    TextBox box(const std::string& text, float size, float tracking = 0.0f, float stroke = 0.0f) const;
    // Coverage of the text into `plane` (kept where larger), pen starting at
    // (x, baseline). With stroke > 0 the letters are grown by that many pixels.
    void draw(Plane& plane, const std::string& text, float size, float x, float baseline, float tracking = 0.0f,
              float stroke = 0.0f) const;
    // The same, with the ink box centred on (cx, cy).
    void drawCentred(Plane& plane, const std::string& text, float size, float cx, float cy, float tracking = 0.0f,
                     float stroke = 0.0f) const;

private:
    struct Face;
    std::string path_;
    std::unique_ptr<Face> face_;
};

// True when every font file the content needs can be opened; otherwise
// `missing` names the first that cannot.
bool fontsAvailable(std::string& missing);

}  // namespace content

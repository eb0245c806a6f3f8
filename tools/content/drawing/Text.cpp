/*
 * Turns UTF-8 text into glyph outlines through one shared FreeType library, then measures them or
 * draws them into a Plane. The layout walk decodes the text, moves the pen and hands over each
 * glyph that loads; measuring and drawing differ in what they do with it. placedGlyph puts just
 * the fraction of the pen position into the outline, and its callers add the whole pixels back. A
 * Font whose file did not open measures as zero and draws nothing.
 */
#include "tools/content/drawing/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {
namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

// Code points of a UTF-8 text; a malformed byte stands for itself.
std::vector<unsigned> codePoints(const std::string& text) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow. For C3 A9 extra is 1, C3 & 1F gives 3, and (3
        // << 6) | 29 gives the code point E9.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the text falls back to single bytes, which keeps text[i
        // + k] in range.
        if (i + static_cast<std::size_t>(extra) >= text.size()) extra = 0;
        unsigned cp = extra == 0 ? c : (c & (0x3Fu >> extra));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

long to26_6(float v) { return std::lround(v * 64.0f); }

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// The library is tested first so that FT_New_Face never gets a null one. After a failure face is
// null, which is what ok() and ~Face look at.
Font::Font(const std::string& path) : path_(path), face_(std::make_unique<Face>()) {
    if (!library() || FT_New_Face(library(), path.c_str(), 0, &face_->face) != 0) face_->face = nullptr;
}

// Defined here because unique_ptr needs the complete Face to destroy it.
Font::~Font() = default;

bool Font::ok() const { return face_->face != nullptr; }

namespace {

// Calls visit(glyphIndex, penX) for each letter, pen positions in pixels.
template <class F>
float layout(FT_Face face, const std::string& text, float size, float tracking, F&& visit) {
    // At 72 dpi a point is a pixel, so size is in pixels. The face keeps the last size set, hence
    // the call on each run.
    FT_Set_Char_Size(face, 0, to26_6(size), 72, 72);
    float pen = 0.0f;
    FT_UInt previous = 0;
    const std::vector<unsigned> cps = codePoints(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const FT_UInt index = FT_Get_Char_Index(face, cps[i]);
        if (previous != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNSCALED, &kern) == 0) {
                // Kerning comes in font units: -50 at size 20 with 1000 units per em moves the pen
                // by -1 pixel.
                pen += static_cast<float>(kern.x) * size / static_cast<float>(face->units_per_EM);
            }
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        visit(index, pen);
        // The linear advance is unrounded 16.16 fixed point. It is read from the glyph slot after
        // visit, so a visitor must not load another glyph into this face.
        pen += static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
        if (i + 1 < cps.size()) pen += tracking;
        previous = index;
    }
    return pen;
}

// The loaded glyph moved to (x, baseline) and, with stroke > 0, grown.
FT_Glyph placedGlyph(FT_Face face, float x, float stroke) {
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return nullptr;
    // For x = 10.25 the outline moves by 16/64 pixel and the caller adds the 10. The caller also
    // frees the returned glyph.
    FT_Vector delta{to26_6(x - std::floor(x)), 0};
    FT_Glyph_Transform(glyph, nullptr, &delta);
    if (stroke > 0.0f) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(library(), &stroker) == 0) {
            FT_Stroker_Set(stroker, to26_6(stroke), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
    }
    return glyph;
}

}  // namespace

float Font::advance(const std::string& text, float size, float tracking) const {
    if (!ok()) return 0.0f;
    return layout(face_->face, text, size, tracking, [](FT_UInt, float) {});
}

TextBox Font::box(const std::string& text, float size, float tracking, float stroke) const {
    // Starts inside out so that the first inked glyph sets all four sides; without ink, right
    // stays below left and an empty box is returned.
    TextBox box{1e9f, 1e9f, -1e9f, -1e9f};
    if (!ok()) return {};
    layout(face_->face, text, size, tracking, [&](FT_UInt, float pen) {
        FT_Glyph glyph = placedGlyph(face_->face, pen, stroke);
        if (!glyph) return;
        FT_BBox b;
        FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_UNSCALED, &b);
        FT_Done_Glyph(glyph);
        if (b.xMax <= b.xMin) return;
        const float base = std::floor(pen);
        box.left = std::min(box.left, base + static_cast<float>(b.xMin) / 64.0f);
        box.right = std::max(box.right, base + static_cast<float>(b.xMax) / 64.0f);
        box.top = std::min(box.top, -static_cast<float>(b.yMax) / 64.0f);
        box.bottom = std::max(box.bottom, -static_cast<float>(b.yMin) / 64.0f);
    });
    return box.right < box.left ? TextBox{} : box;
}

void Font::draw(Plane& plane, const std::string& text, float size, float x, float baseline, float tracking,
                float stroke) const {
    if (!ok()) return;
    const float fy = baseline - std::floor(baseline);
    layout(face_->face, text, size, tracking, [&](FT_UInt, float pen) {
        FT_Glyph glyph = placedGlyph(face_->face, x + pen, stroke);
        if (!glyph) return;
        // The baseline's fraction goes into the outline, negated because FreeType's y points up:
        // baseline 20.25 lowers it by 16/64 pixel and oy counts from 20.
        FT_Vector up{0, -to26_6(fy)};
        FT_Glyph_Transform(glyph, nullptr, &up);
        // On success the outline is freed and glyph becomes the bitmap, which the cast below
        // relies on; on failure the outline still has to be freed here.
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            FT_Done_Glyph(glyph);
            return;
        }
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bm = bitmapGlyph->bitmap;
        const int ox = static_cast<int>(std::floor(x + pen)) + bitmapGlyph->left;
        const int oy = static_cast<int>(std::floor(baseline)) - bitmapGlyph->top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const int py = oy + static_cast<int>(row);
            if (py < 0 || py >= plane.height()) continue;
            for (unsigned col = 0; col < bm.width; ++col) {
                const int px = ox + static_cast<int>(col);
                if (px < 0 || px >= plane.width()) continue;
                const float c = static_cast<float>(bm.buffer[row * static_cast<unsigned>(bm.pitch) + col]) / 255.0f;
                plane.at(px, py) = std::max(plane.at(px, py), c);
            }
        }
        FT_Done_Glyph(glyph);
    });
}

void Font::drawCentred(Plane& plane, const std::string& text, float size, float cx, float cy, float tracking,
                       float stroke) const {
    // Measured without the stroke, which grows opposite sides equally and so leaves the centre in
    // place. With ink from 2 to 42 and cx = 100, x is 78 and the ink runs from 80 to 120.
    const TextBox b = box(text, size, tracking);
    const float x = cx - (b.left + b.right) / 2.0f;
    const float baseline = cy - (b.top + b.bottom) / 2.0f;
    draw(plane, text, size, x, baseline, tracking, stroke);
}

bool fontsAvailable(std::string& missing) {
    for (const char* path : {fonts::kGothicDemi, fonts::kGothicBook}) {
        if (!Font(path).ok()) {
            missing = path;
            return false;
        }
    }
    return true;
}

}  // namespace content

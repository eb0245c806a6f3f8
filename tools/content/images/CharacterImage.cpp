// "tivali.raw": the cat mascot, standing, waving one paw and holding a big
// lollipop, drawn as outlined, cel-shaded shapes on a transparent ground.
// The candy scene shows this picture's left 57 % from its top down to 4.5 %
// above its bottom, on the right of the screen; the figure stays inside that.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace content {
namespace {

constexpr int kEdge = 512;
using Sdf = std::function<float(Point)>;

const Rgb kOutline = hex(0x3A1630), kFur = hex(0xF7A55A), kFurShade = hex(0xD9772F), kCream = hex(0xFFF1DC),
          kCreamShade = hex(0xE8CDB0), kPink = hex(0xFF8FB0), kScarf = hex(0x3FC8D8), kScarfShade = hex(0x2A8FB0);

// Paints one part: an outline ring, then the fill, shaded where the part
// turns away from a light at the upper left.
void part(Image& image, const Sdf& sdf, Rgb fill, Rgb shade, float outline = 4.5f) {
    for (int y = 0; y < kEdge; ++y) {
        for (int x = 0; x < kEdge; ++x) {
            const Point p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = sdf(p);
            if (d > outline + 1.0f) continue;
            image.blend(x, y, kOutline, coverage(d - outline));
            const float inside = coverage(d);
            if (inside <= 0.0f) continue;
            const float lit = coverage(sdf({p.x - 8.0f, p.y - 10.0f}), 4.0f);
            image.blend(x, y, mix(shade, fill, lit), inside);
        }
    }
}

Sdf unite(Sdf a, Sdf b) {
    return [a, b](Point p) { return std::min(a(p), b(p)); };
}
Sdf ellipse(Point c, float rx, float ry, float angle = 0.0f) {
    return [=](Point p) { return ellipseDistance(p, c, rx, ry, angle); };
}
Sdf capsule(Point a, Point b, float r) {
    return [=](Point p) { return segmentDistance(p, a, b, r); };
}
Sdf roundedPolygon(std::vector<Point> corners, float round) {
    return [=](Point p) { return polygonDistance(p, corners) - round; };
}

void lollipop(Image& image) {
    part(image, capsule({234, 292}, {226, 372}, 6.0f), hex(0xFFFFFF), hex(0xD8D0E0));
    const Point c{242, 252};
    part(image, ellipse(c, 40, 40), kPink, kPink);
    // A spiral of cream over the pink disc.
    Plane swirl(kEdge, kEdge);
    stamp(swirl, c.x - 40, c.y - 40, c.x + 40, c.y + 40, [&](Point p) {
        const float dx = p.x - c.x, dy = p.y - c.y;
        const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
        const float s = r / 9.0f - a / 3.14159265f;
        const float f = s - std::floor(s);
        return std::max((std::fabs(f - 0.5f) - 0.22f) * 9.0f, r - 37.0f);
    });
    image.paint(swirl, hex(0xFFF4E0));
    Plane shine(kEdge, kEdge);
    drawEllipse(shine, {228, 236}, 11, 6, -0.7f, 3.0f);
    image.paint(shine, hex(0xFFFFFF), 0.8f);
}

void face(Image& image) {
    part(image, ellipse({140, 200}, 42, 27), kCream, kCreamShade, 0.0f);
    for (const float side : {-1.0f, 1.0f}) {
        const Point eye{140 + side * 33, 160};
        part(image, ellipse(eye, 18, 25), hex(0x2A1A3A), hex(0x2A1A3A), 0.0f);
        Plane light(kEdge, kEdge);
        drawDisc(light, {eye.x - 6, eye.y - 9}, 7);
        drawDisc(light, {eye.x + 7, eye.y + 9}, 3);
        image.paint(light, hex(0xFFFFFF));
        Plane blush(kEdge, kEdge);
        drawEllipse(blush, {140 + side * 62, 196}, 16, 9, 0.0f, 6.0f);
        image.paint(blush, kPink, 0.7f);
    }
    Plane nose(kEdge, kEdge), mouth(kEdge, kEdge);
    drawPolygon(nose, {{131, 183}, {149, 183}, {140, 193}});
    image.paint(nose, hex(0xE05A80));
    drawSegment(mouth, {140, 193}, {140, 199}, 2.2f);
    for (const float side : {-1.0f, 1.0f}) {
        drawSegment(mouth, {140, 199}, {140 + side * 8, 205}, 2.2f);
        drawSegment(mouth, {140 + side * 8, 205}, {140 + side * 15, 199}, 2.2f);
    }
    image.paint(mouth, kOutline);
}

}  // namespace

Image makeCharacter() {
    // Transparent texels carry the outline colour, so filtering at the
    // figure's edge mixes towards it rather than towards black.
    Image image(kEdge, kEdge, kOutline, 0.0f);
    // Back to front: tail, legs and feet, body, belly, arms, scarf, head, face, lollipop.
    Sdf tail = capsule({200, 400}, {252, 380}, 14);
    tail = unite(tail, capsule({252, 380}, {272, 330}, 13));
    tail = unite(tail, capsule({272, 330}, {262, 300}, 12));
    part(image, tail, kFur, kFurShade);
    for (const float side : {-1.0f, 1.0f}) {
        part(image, capsule({140 + side * 30, 392}, {140 + side * 36, 452}, 25), kFur, kFurShade);
        part(image, ellipse({140 + side * 44, 462}, 34, 18), kCream, kCreamShade);
    }
    part(image, ellipse({140, 332}, 72, 92), kFur, kFurShade);
    part(image, ellipse({140, 348}, 44, 62), kCream, kCreamShade, 0.0f);
    part(image, unite(capsule({86, 288}, {48, 218}, 19), ellipse({44, 204}, 24, 22)), kFur, kFurShade);
    part(image, capsule({194, 290}, {222, 340}, 19), kFur, kFurShade);
    part(image, unite(ellipse({140, 244}, 68, 22), roundedPolygon({{168, 250}, {196, 262}, {186, 300}, {166, 290}}, 4)),
         kScarf, kScarfShade);
    const Sdf head = unite(unite(ellipse({140, 152}, 96, 82), roundedPolygon({{62, 118}, {70, 40}, {118, 82}}, 8)),
                           roundedPolygon({{162, 82}, {210, 40}, {218, 118}}, 8));
    part(image, head, kFur, kFurShade);
    for (const float side : {-1.0f, 1.0f}) {
        Plane inner(kEdge, kEdge);
        drawPolygon(inner, {{140 + side * 66, 100}, {140 + side * 65, 56}, {140 + side * 36, 86}}, 2.0f);
        image.paint(inner, kPink);
    }
    face(image);
    lollipop(image);
    part(image, ellipse({228, 348}, 22, 20), kFur, kFurShade);  // the paw closed round the stick
    return image;
}

}  // namespace content

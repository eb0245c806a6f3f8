// Picture-making helpers shared by the show's images.
#pragma once

#include "tools/content/drawing/Plane.h"
#include "tools/content/drawing/Shapes.h"
#include "tools/content/drawing/Text.h"
#include "tools/content/meshes/Layouts.h"

#include <cstdint>
#include <string>

namespace content {

// 1 inside, falling smoothly to 0 over the last `ramp` pixels before a
// margin of `margin` pixels along every edge. Textures are clamped with a
// black border colour, so pictures whose edges show fade out there.
Plane edgeFade(int width, int height, float margin, float ramp);
// Radial falloff: 1 at the centre, 0 from radius `outer` (fraction of half the edge) on.
Plane radialFade(int edge, float inner, float outer);

// Coverage of one line of text centred on (cx, cy).
Plane textMask(int edge, const Font& font, const std::string& text, float size, float cx, float cy,
               float tracking = 0.0f, float stroke = 0.0f);

// A four-pointed glint of light added to the picture.
void addGlint(Image& image, float x, float y, float size, const Rgb& colour, float strength);

// Stars scattered over the picture: `count` points of random brightness,
// a few of them with glints. With tile set they wrap across the edges.
void addStars(Image& image, int count, std::uint64_t seed, float brightness, bool tile);

// A candy-striped planet with a ring round it, passing behind the planet
// above row `behindAbove`; the logo's and the icon's, at their own sizes.
// Its colours and angles are fixed (kRingedPlanet...), so that a drawing of
// it in another form (the icon's SVG) can take the same values.
struct RingedPlanet {
    Point centre;
    float radius;
    float stripe;  // period of the stripes, in pixels
    Point light;   // brightest point of the shading
    float lightInner, lightOuter;
    Point ringCentre;
    float ringRx, ringRy, holeRx, holeRy;
    int behindAbove;
    // Added to a pixel's column and row where its stripe and shade are
    // taken: 0 takes them at its top-left corner (the logo), 0.5 at its
    // centre, as the shapes' edges are.
    float sampleAt = 0.0f;
};
// Stripes run where (x - centre.x) * slant + (y - centre.y) is constant: the
// first half of each period in the first colour, the rest in the second.
constexpr float kRingedPlanetSlant = 0.7f;
constexpr Rgb kRingedPlanetStripes[2] = {hex(0xFF6FAE), hex(0xFFE0EE)};
// The shade darkens by up to this share from lightInner to lightOuter
// pixels away from the light (smoothstep).
constexpr float kRingedPlanetShade = 0.45f;
constexpr Rgb kRingedPlanetRing = hex(0x7FE0FF);
// The ring's tilt in radians; negative raises its right end.
constexpr float kRingedPlanetTilt = -0.18f;

void paintRingedPlanet(Image& image, const RingedPlanet& p);

// One texel of a rectangle being painted: its place in the rectangle (x
// right, y down, in texels) and a, b from 0 at its first texel centre to 1
// at its last, as a mesh mapped with a half-texel inset reads them.
struct RegionTexel {
    int x, y;
    float a, b;
};

// Sets every texel of the rectangle to colourAt(RegionTexel).
template <class F>
void paintRegion(Image& image, const TexelBox& box, F&& colourAt) {
    const int w = static_cast<int>(box.x1 - box.x0), h = static_cast<int>(box.y1 - box.y0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const RegionTexel t{x, y, static_cast<float>(x) / static_cast<float>(w - 1),
                                static_cast<float>(y) / static_cast<float>(h - 1)};
            image.set(static_cast<int>(box.x0) + x, static_cast<int>(box.y0) + y, colourAt(t));
        }
    }
}

}  // namespace content

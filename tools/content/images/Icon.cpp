// The program's icon: the logo's candy-striped planet and its ring on a
// rounded night-blue tile with a clear surround. One set of numbers, in the
// units of the 256-pixel icon, draws it as pixels at any size and as SVG.
#include "tools/content/images/Images.h"
#include "tools/content/images/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content {

namespace {

constexpr float kUnits = 256.0f;
// The tile: every point within kTileRadius of a centred square of
// 2 * kTileHalf units a side, shaded from kTileInner at kTileLight out to
// kTileOuter at kTileReach units from it.
constexpr float kTileHalf = 82.0f;
constexpr float kTileRadius = 36.0f;
constexpr Point kTileLight = {128.0f, 110.0f};
constexpr float kTileReach = 180.0f;
constexpr Rgb kTileInner = hex(0x3A1A5A);
constexpr Rgb kTileOuter = hex(0x0C0620);
const RingedPlanet kPlanet = {{128, 124}, 62, 26.0f, {108, 104}, 25.0f, 70.0f, {128, 132}, 104, 24, 90, 15, 128, 0.5f};

Point scaled(Point p, float k) { return {p.x * k, p.y * k}; }

RingedPlanet scaled(const RingedPlanet& p, float k) {
    RingedPlanet s = p;
    s.centre = scaled(p.centre, k);
    s.radius = p.radius * k;
    s.stripe = p.stripe * k;
    s.light = scaled(p.light, k);
    s.lightInner = p.lightInner * k;
    s.lightOuter = p.lightOuter * k;
    s.ringCentre = scaled(p.ringCentre, k);
    s.ringRx = p.ringRx * k;
    s.ringRy = p.ringRy * k;
    s.holeRx = p.holeRx * k;
    s.holeRy = p.holeRy * k;
    s.behindAbove = static_cast<int>(std::lround(static_cast<float>(p.behindAbove) * k));
    return s;
}

std::string colour(const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255.0f)),
                  static_cast<int>(std::lround(c.g * 255.0f)), static_cast<int>(std::lround(c.b * 255.0f)));
    return text;
}

// A number as SVG writes it: three decimals at most, no trailing zeros.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string point(Point p) { return number(p.x) + " " + number(p.y); }

// The planet's pink stripes as rectangles across the disc, in a frame
// turned so that its x axis runs across the stripes.
std::string stripes(const RingedPlanet& p) {
    const double length = std::hypot(static_cast<double>(kRingedPlanetSlant), 1.0);
    const double degrees = std::atan2(1.0, static_cast<double>(kRingedPlanetSlant)) * 180.0 / M_PI;
    const double reach = p.radius * length / p.stripe;  // periods from the centre to the rim
    std::string out = "<g transform=\"translate(" + point(p.centre) + ") rotate(" + number(degrees) + ")\" fill=\"" +
                      colour(kRingedPlanetStripes[0]) + "\">";
    for (int k = static_cast<int>(std::floor(-reach)) - 1; k <= static_cast<int>(std::ceil(reach)); ++k) {
        out += "<rect x=\"" + number(k * p.stripe / length) + "\" y=\"" + number(-p.radius - 2) + "\" width=\"" +
               number(p.stripe / 2 / length) + "\" height=\"" + number(2 * p.radius + 4) + "\"/>";
    }
    return out + "</g>";
}

// The shade's smoothstep from lightInner to lightOuter, in nine stops.
std::string shadeStops(const RingedPlanet& p) {
    std::string out;
    for (int i = 0; i <= 8; ++i) {
        const float d = p.lightInner + (p.lightOuter - p.lightInner) * static_cast<float>(i) / 8.0f;
        out += "<stop offset=\"" + number(d / p.lightOuter) + "\" stop-color=\"#000\" stop-opacity=\"" +
               number(kRingedPlanetShade * smoothstep(p.lightInner, p.lightOuter, d)) + "\"/>";
    }
    return out;
}

std::string ellipsePath(Point c, float rx, float ry) {
    const std::string radii = number(rx) + " " + number(ry);
    return "M" + number(c.x - rx) + " " + number(c.y) + "a" + radii + " 0 1 0 " + number(2 * rx) + " 0a" + radii +
           " 0 1 0 " + number(-2 * rx) + " 0z";
}

// The icon drawn once at `edge` pixels, every edge anti-aliased but the
// stripes'.
Image drawIcon(int edge) {
    const float k = static_cast<float>(edge) / kUnits;
    Image image(edge, edge, Rgb{}, 0.0f);
    Plane tile(edge, edge);
    const float middle = kUnits / 2.0f * k;
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            const float dx = std::max(std::abs(static_cast<float>(x) + 0.5f - middle) - kTileHalf * k, 0.0f);
            const float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - middle) - kTileHalf * k, 0.0f);
            tile.at(x, y) = coverage(std::hypot(dx, dy) - kTileRadius * k);
        }
    }
    image.paintWith(tile, [k](int x, int y) {
        const float r = std::hypot(static_cast<float>(x) + 0.5f - kTileLight.x * k,
                                   static_cast<float>(y) + 0.5f - kTileLight.y * k) /
                        (kTileReach * k);
        return mix(kTileInner, kTileOuter, std::min(r, 1.0f));
    });
    paintRingedPlanet(image, scaled(kPlanet, k));
    return image;
}

}  // namespace

// Drawn at four times the edge and shrunk by the mean of each 4 x 4 block
// (colours weighted by their alpha), so that the stripes are smooth too.
Image makeIcon(int edge) {
    constexpr int kSamples = 4;
    const Image big = drawIcon(edge * kSamples);
    Image image(edge, edge, Rgb{}, 0.0f);
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            Rgb sum{};
            float alpha = 0.0f;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const float a = big.alpha(x * kSamples + i, y * kSamples + j);
                    sum = add(sum, scale(big.rgb(x * kSamples + i, y * kSamples + j), a));
                    alpha += a;
                }
            }
            if (alpha > 0.0f) image.set(x, y, scale(sum, 1.0f / alpha), alpha / (kSamples * kSamples));
        }
    }
    return image;
}

std::string iconSvg() {
    const RingedPlanet& p = kPlanet;
    const float corner = kUnits / 2.0f - kTileHalf - kTileRadius;
    const double tilt = static_cast<double>(kRingedPlanetTilt) * 180.0 / M_PI;
    const std::string disc =
        "<circle cx=\"" + number(p.centre.x) + "\" cy=\"" + number(p.centre.y) + "\" r=\"" + number(p.radius) + "\"";
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    svg += "<title>Vrok Demosystem</title>\n<defs>\n";
    svg += "<radialGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" cx=\"" + number(kTileLight.x) + "\" cy=\"" +
           number(kTileLight.y) + "\" r=\"" + number(kTileReach) + "\"><stop offset=\"0\" stop-color=\"" +
           colour(kTileInner) + "\"/><stop offset=\"1\" stop-color=\"" + colour(kTileOuter) + "\"/></radialGradient>\n";
    svg += "<radialGradient id=\"shade\" gradientUnits=\"userSpaceOnUse\" cx=\"" + number(p.light.x) + "\" cy=\"" +
           number(p.light.y) + "\" r=\"" + number(p.lightOuter) + "\">" + shadeStops(p) + "</radialGradient>\n";
    svg += "<clipPath id=\"planet\">" + disc + "/></clipPath>\n";
    // The ring passes behind the planet above row behindAbove.
    svg += "<clipPath id=\"above\"><rect width=\"256\" height=\"" + number(p.behindAbove) + "\"/></clipPath>\n";
    svg +=
        "<mask id=\"behind\" maskUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"256\" height=\"256\">"
        "<rect width=\"256\" height=\"256\" fill=\"#fff\"/>" +
        disc + " fill=\"#000\" clip-path=\"url(#above)\"/></mask>\n</defs>\n";
    svg += "<rect x=\"" + number(corner) + "\" y=\"" + number(corner) + "\" width=\"" + number(kUnits - 2 * corner) +
           "\" height=\"" + number(kUnits - 2 * corner) + "\" rx=\"" + number(kTileRadius) +
           "\" fill=\"url(#tile)\"/>\n";
    svg += "<g clip-path=\"url(#planet)\">" + disc + " fill=\"" + colour(kRingedPlanetStripes[1]) + "\"/>" +
           stripes(p) + disc + " fill=\"url(#shade)\"/></g>\n";
    svg += "<path fill-rule=\"evenodd\" fill=\"" + colour(kRingedPlanetRing) +
           "\" mask=\"url(#behind)\" transform=\"rotate(" + number(tilt) + " " + point(p.ringCentre) + ")\" d=\"" +
           ellipsePath(p.ringCentre, p.ringRx, p.ringRy) + ellipsePath(p.ringCentre, p.holeRx, p.holeRy) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace content

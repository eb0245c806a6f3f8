/*
 * Implements float pictures from colour arithmetic through painting and blurring to texture bytes.
 * A Plane usually serves as the mask or factor that an Image method applies pixel by pixel, so
 * both need the same size; these loops don't check it. Colours may rise above 1 while light is
 * added, and toRaw clamps them at the end.
 */
#include "tools/content/drawing/Plane.h"

#include <algorithm>
#include <cmath>

namespace content {

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The edges must differ. With edge0 above edge1 the ramp falls instead of rising. For edges 0 and
// 2, x = 0.5 gives t = 0.25 and a result of about 0.156.
float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Rgb mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(const Rgb& c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb add(const Rgb& a, const Rgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// Finds the first stop at or beyond t and mixes it with the one before. Two stops at the same
// position make a hard step: t equal to it ends the earlier ramp, and any larger t starts from the
// second colour. No stops at all give black.
Rgb gradient(const std::vector<GradientStop>& stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            const float k = span > 0.0f ? (t - stops[i - 1].at) / span : 1.0f;
            return mix(stops[i - 1].colour, stops[i].colour, k);
        }
    }
    return stops.back().colour;
}

Plane::Plane(int width, int height, float value)
    : width_(width), height_(height), v_(static_cast<std::size_t>(width) * height, value) {}

float Plane::sample(float x, float y) const {
    // Clamping before the cast keeps the coordinates non-negative, so truncation works as floor.
    // Whole numbers hit a cell exactly.
    x = std::clamp(x, 0.0f, static_cast<float>(width_ - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(height_ - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // On the last column or row the neighbour is the cell itself, which keeps the read inside the
    // plane.
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

void Plane::maxWith(const Plane& other) {
    for (std::size_t i = 0; i < v_.size(); ++i) v_[i] = std::max(v_[i], other.v_[i]);
}

void Plane::multiply(float k) {
    for (float& v : v_) v *= k;
}

Image::Image(int width, int height, Rgb fill, float alpha)
    : width_(width),
      height_(height),
      r_(static_cast<std::size_t>(width) * height, fill.r),
      g_(r_.size(), fill.g),
      b_(r_.size(), fill.b),
      a_(r_.size(), alpha) {}

Rgb Image::rgb(int x, int y) const {
    const std::size_t i = index(x, y);
    return {r_[i], g_[i], b_[i]};
}

void Image::set(int x, int y, const Rgb& c, float alpha) {
    const std::size_t i = index(x, y);
    r_[i] = c.r, g_[i] = c.g, b_[i] = c.b, a_[i] = alpha;
}

// Because colours are stored unmultiplied, both are weighted by their share of the alpha and
// divided by the new total. Coverage 0.5 over alpha 0.5 gives below = 0.25 and alpha 0.75, so the
// new colour counts for two thirds.
void Image::blend(int x, int y, const Rgb& c, float coverage) {
    const float m = clamp01(coverage);
    const std::size_t i = index(x, y);
    const float below = a_[i] * (1.0f - m);
    const float a = m + below;
    // Nothing is visible here, and the division below would be by zero.
    if (a <= 0.0f) return;
    r_[i] = (c.r * m + r_[i] * below) / a;
    g_[i] = (c.g * m + g_[i] * below) / a;
    b_[i] = (c.b * m + b_[i] * below) / a;
    a_[i] = a;
}

// Alpha stays as it was and nothing is clamped, so overlapping lights add up in any order.
void Image::addLight(int x, int y, const Rgb& c, float amount) {
    const std::size_t i = index(x, y);
    r_[i] += c.r * amount, g_[i] += c.g * amount, b_[i] += c.b * amount;
}

void Image::paint(const Plane& mask, const Rgb& colour, float opacity) {
    paintWith(
        mask, [&](int, int) { return colour; }, opacity);
}

void Image::glow(const Plane& mask, const Rgb& colour, float amount) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) addLight(x, y, colour, mask.at(x, y) * amount);
    }
}

void Image::darken(const Plane& factor) {
    for (std::size_t i = 0; i < r_.size(); ++i) {
        const float k = factor.values()[i];
        r_[i] *= k, g_[i] *= k, b_[i] *= k;
    }
}

namespace {

// One box pass of half-width `radius` along a line of `n` values `stride` apart.
void boxLine(float* line, int n, int stride, int radius, std::vector<float>& scratch) {
    scratch.resize(static_cast<std::size_t>(n));
    const float inv = 1.0f / static_cast<float>(2 * radius + 1);
    const auto value = [&](int i) { return line[static_cast<std::ptrdiff_t>(std::clamp(i, 0, n - 1)) * stride]; };
    // A running sum makes the cost independent of the radius. Values 0, 3, 6 with radius 1 start
    // at 0 + 0 + 3, the edge repeated, and give 1, 3, 5.
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i) sum += value(i);
    for (int i = 0; i < n; ++i) {
        scratch[static_cast<std::size_t>(i)] = static_cast<float>(sum) * inv;
        sum += value(i + radius + 1) - value(i - radius);
    }
    // Results wait in scratch until now because the sum still subtracts original values from
    // behind the current position.
    for (int i = 0; i < n; ++i) line[static_cast<std::ptrdiff_t>(i) * stride] = scratch[static_cast<std::size_t>(i)];
}

// A box of width w has variance (w * w - 1) / 12, so three of them need w = sqrt(4 * sigma^2 + 1).
// Sigma 2 gives w of about 4.12 and radius 2. The radius is at least 1, so even a tiny positive
// sigma softens visibly; zero or less leaves the values alone.
void blurValues(std::vector<float>& v, int width, int height, float sigma) {
    if (sigma <= 0.0f) return;
    // Three boxes whose variances add up to sigma squared.
    const int radius =
        std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) / 2.0f)));
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) boxLine(&v[static_cast<std::size_t>(y) * width], width, 1, radius, scratch);
        // Columns use the same routine with the row width as stride.
        for (int x = 0; x < width; ++x) boxLine(&v[static_cast<std::size_t>(x)], height, width, radius, scratch);
    }
}

}  // namespace

void blur(Plane& plane, float sigma) { blurValues(plane.values(), plane.width(), plane.height(), sigma); }

// The four channels are blurred independently; colour is not weighted by alpha.
void blur(Image& image, float sigma) {
    for (int c = 0; c < 4; ++c) blurValues(image.channel(c), image.width(), image.height(), sigma);
}

// Walks the rows from the last to the first to get the bottom row in front. Alpha is written just
// for 4 components and otherwise dropped.
std::vector<std::uint8_t> toRaw(const Image& image, int components) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(image.width()) * image.height() * components);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.rgb(x, y);
            out.push_back(byte(c.r));
            out.push_back(byte(c.g));
            out.push_back(byte(c.b));
            if (components == 4) out.push_back(byte(image.alpha(x, y)));
        }
    }
    return out;
}

}  // namespace content

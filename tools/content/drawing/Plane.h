// Float pictures for the content builder: a Plane is one channel (masks,
// heights), an Image four (straight, not premultiplied, RGBA, each 0..1).
// Both are stored top row first, as a picture is looked at; the raw writer
// turns them bottom row first for the show's textures.
#pragma once

#include <cstdint>
#include <vector>

namespace content {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// 0xRRGGBB as a colour.
constexpr Rgb hex(std::uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
            static_cast<float>(v & 0xFF) / 255.0f};
}
Rgb mix(const Rgb& a, const Rgb& b, float t);
Rgb scale(const Rgb& c, float k);
Rgb add(const Rgb& a, const Rgb& b);

// A colour ramp: stops at rising positions; values outside clamp to the ends.
struct GradientStop {
    float at;
    Rgb colour;
};
Rgb gradient(const std::vector<GradientStop>& stops, float t);

class Plane {
public:
    Plane() = default;
    Plane(int width, int height, float value = 0.0f);

    int width() const { return width_; }
    int height() const { return height_; }
    float& at(int x, int y) { return v_[index(x, y)]; }
    float at(int x, int y) const { return v_[index(x, y)]; }
    // Bilinear, clamped to the edge.
    float sample(float x, float y) const;
    std::vector<float>& values() { return v_; }
    const std::vector<float>& values() const { return v_; }

    // Each value becomes max(this, other), or this * k.
    void maxWith(const Plane& other);
    void multiply(float k);

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0;
    int height_ = 0;
    std::vector<float> v_;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgb fill = {}, float alpha = 1.0f);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb rgb(int x, int y) const;
    float alpha(int x, int y) const { return a_[index(x, y)]; }
    void set(int x, int y, const Rgb& c, float alpha = 1.0f);
    // Straight "over": the colour covers by `coverage`.
    void blend(int x, int y, const Rgb& c, float coverage);
    // Adds the colour times `amount` (light, glow).
    void addLight(int x, int y, const Rgb& c, float amount);

    // Every pixel from a function of its centre in 0..1 (u right, v down).
    template <class F>
    void fill(F&& colourAt) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                set(x, y,
                    colourAt((static_cast<float>(x) + 0.5f) / static_cast<float>(width_),
                             (static_cast<float>(y) + 0.5f) / static_cast<float>(height_)));
            }
        }
    }
    // Paints `colour` through the mask (same size), times `opacity`.
    void paint(const Plane& mask, const Rgb& colour, float opacity = 1.0f);
    // Paints through the mask with a colour per pixel.
    template <class F>
    void paintWith(const Plane& mask, F&& colourAt, float opacity = 1.0f) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const float m = mask.at(x, y) * opacity;
                if (m > 0.0f) blend(x, y, colourAt(x, y), m);
            }
        }
    }
    void glow(const Plane& mask, const Rgb& colour, float amount);
    // Multiplies the colour by a per-pixel factor (shading, vignettes).
    void darken(const Plane& factor);

    std::vector<float>& channel(int c) { return c == 0 ? r_ : c == 1 ? g_ : c == 2 ? b_ : a_; }
    const std::vector<float>& channel(int c) const { return c == 0 ? r_ : c == 1 ? g_ : c == 2 ? b_ : a_; }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0;
    int height_ = 0;
    std::vector<float> r_, g_, b_, a_;
};

// Gaussian blur with standard deviation `sigma` pixels (three box passes),
// edges clamped.
void blur(Plane& plane, float sigma);
void blur(Image& image, float sigma);

// Texture bytes: rows bottom first (row 0 is t = 0), 3 or 4 bytes a texel,
// each value rounded from 0..1.
std::vector<std::uint8_t> toRaw(const Image& image, int components);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

}  // namespace content

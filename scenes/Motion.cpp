#include "scenes/Motion.h"

#include <cmath>

namespace {

// x times a factor written as a single-precision constant, in double
// precision; callers round to float where the value is stored.
double by(double x, float factor) { return x * static_cast<double>(factor); }

float stored(double x) { return static_cast<float>(x); }

}  // namespace

float titleAngle(std::uint32_t t) { return stored(by(t, 0.0008f)); }

std::array<GlowCopy, kGlowCopies> titleGlowCopies(std::uint32_t t)
{
    const double a = titleAngle(t);
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    std::array<GlowCopy, kGlowCopies> copies{};
    for (int i = 0; i < kGlowCopies; ++i) {
        const float d = stored(by(i, 0.16666667f) + 1.0);
        const double e = stored(by(i, 0.016666668f));
        copies[static_cast<std::size_t>(i)] = {d, stored(e * cosA), stored(e * sinA - 0.5)};
    }
    return copies;
}

PlanetFrame orbitMotion(std::uint32_t t)
{
    const std::uint32_t u = t - 7000u;
    const float a = stored(by(u, 0.002f));
    const float p = stored(by(std::sin(by(a, 0.2f)), 15.0f));
    const float q = stored(by(std::cos(by(a, 0.16666667f)), 15.0f));
    const double d = stored(by(a, 0.1f));

    // On the circle of radius 6 at a phase offset, bobbing between heights -2 and 0.
    auto onCircle = [&](float offset) {
        const double turn = d + static_cast<double>(offset);
        const double bob = static_cast<double>(a) + static_cast<double>(offset);
        return Vector3f{stored(by(std::cos(turn), 6.0f)), stored(std::sin(bob) - 1.0), stored(by(std::sin(turn), 6.0f))};
    };

    PlanetFrame frame{};
    frame.skyRotation = {a, -a, 0.0f};
    frame.planetV = {onCircle(0.0f), {p, a, q}};
    frame.planetC = {onCircle(2.094f), {q, a, p}};
    frame.planetP = {onCircle(4.188f), {q, a, -p}};
    return frame;
}

PlanetFrame nightMotion(std::uint32_t t, std::uint32_t swayClock)
{
    const float a = stored(by(t, 0.002f));
    const float p = stored(by(std::sin(by(a, 0.2f)), 15.0f));
    const float q = stored(by(std::cos(by(a, 0.5f)), 15.0f));
    const float e = stored(by(a, 5.0f));
    const double swing = by(a, 1.5f);
    const double sway = swayClock < 40000u ? stored(by(std::cos(swing), 0.8f)) : 0.0f;
    // The product is rounded to float before 1.5 is taken off.
    const float height = stored(static_cast<double>(stored(by(std::sin(swing), 0.8f))) - 1.5);

    auto inRow = [&](float x) { return Placement{{stored(sway + x), height, -7.0f}, {p, e, q}}; };

    PlanetFrame frame{};
    frame.skyRotation = {a, -a, 0.0f};
    frame.planetP = inRow(-5.0f);
    frame.planetV = inRow(5.0f);
    frame.planetC = inRow(0.0f);
    return frame;
}

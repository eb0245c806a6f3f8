#include "scenes/Motion.h"

#include <cmath>

namespace {

// x times a factor written as a single-precision constant, in double
// precision; callers round to float where the value is stored.
double by(double x, float factor) { return x * static_cast<double>(factor); }

float stored(double x) { return static_cast<float>(x); }

}  // namespace

float titleAngle(std::uint32_t t) { return stored(by(t, 0.0008f)); }

std::array<GlowCopy, kGlowCopies> titleGlowCopies(std::uint32_t t) {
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

PlanetFrame orbitMotion(std::uint32_t t) {
    const std::uint32_t u = t - 7000u;
    const float a = stored(by(u, 0.002f));
    const float p = stored(by(std::sin(by(a, 0.2f)), 15.0f));
    const float q = stored(by(std::cos(by(a, 0.16666667f)), 15.0f));
    const double d = stored(by(a, 0.1f));

    // On the circle of radius 6 at a phase offset, bobbing between heights -2 and 0.
    auto onCircle = [&](float offset) {
        const double turn = d + static_cast<double>(offset);
        const double bob = static_cast<double>(a) + static_cast<double>(offset);
        return Vector3f{stored(by(std::cos(turn), 6.0f)), stored(std::sin(bob) - 1.0),
                        stored(by(std::sin(turn), 6.0f))};
    };

    PlanetFrame frame{};
    frame.skyRotation = {a, -a, 0.0f};
    frame.planetV = {onCircle(0.0f), {p, a, q}};
    frame.planetC = {onCircle(2.094f), {q, a, p}};
    frame.planetP = {onCircle(4.188f), {q, a, -p}};
    return frame;
}

PlanetFrame nightMotion(std::uint32_t t, std::uint32_t swayClock) {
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

TunnelFrame tunnelMotion(std::uint32_t t) {
    const float T = static_cast<float>(t);  // exact: t stays far below 2^24
    const float a = stored(by(T, 0.02f));
    const float e = stored(by(std::sin(by(a, 0.02f)), 60.0f));
    const double drift = by(a, 0.002f);
    const double circle = by(static_cast<double>(a) - 1000.0, 0.002f);

    TunnelFrame frame{};
    frame.tunnel = {{stored(by(std::sin(drift), 0.3f)), stored(by(std::cos(drift), 0.2f) + 22.0), 0.0f}, {-a, e, 0.0f}};
    frame.candy = {{stored(by(std::sin(circle), 0.8f)), stored(by(std::cos(circle), 0.8f)),
                    stored(std::sin(by(a, 0.00125f)) - 3.5)},
                   {-a, stored(by(e, 0.5f)), e}};

    // Each credit's hump starts from 0 at its first ms: the offsets put the
    // later ones at 2 pi and 4 pi. The sum is a float before the product.
    struct Credit {
        float x;
        float offset;
    };
    static constexpr Credit kCredits[] = {{0.75f, 0.0f}, {-0.65f, 4333.0f}, {0.8f, 8666.0f}};
    frame.credit = t < kSecondCreditAt ? 0 : t < kThirdCreditAt ? 1 : 2;
    const Credit& credit = kCredits[frame.credit];
    const float phase = (T - 50000.0f) + credit.offset;
    frame.creditX = credit.x;
    frame.creditY = -0.7f;
    // NOTE: 0.0007250381f, not pi / 4333: the humps end a hair above 0.
    frame.creditScale = stored(std::sin(by(phase, 0.0007250381f)));
    return frame;
}

CandyFrame candyMotion(std::uint32_t t) {
    const float x = stored(by(t, 0.006f));
    CandyFrame frame{};
    frame.backdropAngle = stored(by(x, 3.0f));
    frame.candy.position = {stored(by(std::cos(by(x, 0.05f)), 5.0f) * std::sin(by(x, 0.1f))),
                            stored(by(std::sin(by(x, 0.033333335f)), 3.0f)),
                            stored(by(std::sin(std::cos(by(x, 0.2f))), 2.0f) - 9.0)};
    frame.candy.rotation = {frame.backdropAngle, stored(by(x, 7.0f)), stored(by(x, 5.0f))};
    return frame;
}

GreetingsFrame greetingsMotion(std::uint32_t t) {
    // Only b and g are stored as floats; c and d stay in double. The two
    // factors of c are multiplied first, then t.
    const float b = stored(by(t, 0.04f));
    const double c = by(static_cast<double>(0.1f), 0.04f) * t;
    const double d = by(b, 0.05f);
    const double g = stored(by(b, 0.06666667f));

    GreetingsFrame frame{};
    frame.pair = t < kSecondPairAt ? 0 : t < kThirdPairAt ? 1 : t < kGreetingsEnd ? 2 : -1;
    const float depth = stored(by(std::sin(g), 0.5f) - 5.0);
    const double swing = by(std::cos(d), 0.2f);
    frame.leftPosition = {stored(swing - 2.0), stored(by(std::sin(d), 0.5f)), depth};
    frame.rightPosition = {stored(swing + 2.0), stored(by(std::cos(d), 0.5f)), depth};
    frame.rotation = {b, stored(by(std::sin(c), 15.0f)), stored(by(std::cos(c), 15.0f))};
    frame.backgroundScaleX = stored(1.0 + by(std::cos(g), 0.1f));
    frame.backgroundScaleY = stored(1.0 + by(std::sin(by(b, 0.05882353f)), 0.1f));
    return frame;
}

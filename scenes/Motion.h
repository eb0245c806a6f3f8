// Every movement of the scenes as a pure function of music time (ms). No GL
// here: render() reads the clock, calls these, draws.
//
// Factors are single-precision constants; products, sines and cosines are
// evaluated in double precision and each named value is stored as a float.
#pragma once

#include "assets/SceneObject.h"

#include <array>
#include <cstdint>

// One glow copy of the title: glScalef(scale, scale, 1) then
// glTranslatef(shiftX, shiftY, 0) on the identity. The scale comes first on
// the matrix, so a quad vertex (x, y) lands at scale * ((x, y) + shift).
struct GlowCopy {
    float scale;
    float shiftX;
    float shiftY;
};

inline constexpr int kGlowCopies = 10;

// The direction the glow trail leans to, radians: t * 0.0008.
float titleAngle(std::uint32_t t);
// The ten copies, from the title's own size (copy 0) to 2.5 times it.
std::array<GlowCopy, kGlowCopies> titleGlowCopies(std::uint32_t t);

// Where a SceneObject goes: its position and its rotation (degrees, X Y Z).
struct Placement {
    Vector3f position;
    Vector3f rotation;
};

// The objects the orbit and night scenes move each frame.
struct PlanetFrame {
    Vector3f skyRotation;
    Placement planetP;  // carries the palm tree
    Placement planetV;  // carries the city
    Placement planetC;  // carries the cat
};

// The orbit: planets on a circle of radius 6 about the viewer, counted from
// the scene's first frame at 7000 ms (t must not be below that).
PlanetFrame orbitMotion(std::uint32_t t);

// The night: a row of planets 7 units ahead. Angles come from t; the sway
// stops when swayClock (the frame's second reading of the clock) is 40000 or more.
PlanetFrame nightMotion(std::uint32_t t, std::uint32_t swayClock);

// The tunnel (50000 to 62999 ms): the tunnel and the candy inside it, and
// the credit of the moment, which grows from nothing and shrinks back over
// its 4333 ms. Credits are counted in the order they are shown.
struct TunnelFrame {
    Placement tunnel;
    Placement candy;
    int credit;     // 0, 1 or 2: "credit_famoq", "credit_tibon", "credit_ruzel"
    float creditX;  // glTranslatef of the credit quad
    float creditY;
    float creditScale;  // glScalef(s, s, 1) about the quad's centre
};

inline constexpr std::uint32_t kSecondCreditAt = 54333;
inline constexpr std::uint32_t kThirdCreditAt = 58666;

TunnelFrame tunnelMotion(std::uint32_t t);

// The candy scene (63000 to 86999 ms): the backdrop's turn in degrees about
// -z, and the step from one copy of the candy to the next.
struct CandyFrame {
    float backdropAngle;
    Placement candy;
};

CandyFrame candyMotion(std::uint32_t t);

// The greetings (87000 to 114999 ms): which pair of pictures, where each
// stands, the one rotation both share, and the background's pulse.
struct GreetingsFrame {
    int pair;  // 0, 1, 2: greets 1 and 2, 3 and 4, 5 and 6; -1 from 115000 on
    Vector3f leftPosition;
    Vector3f rightPosition;
    Vector3f rotation;
    float backgroundScaleX;
    float backgroundScaleY;
};

inline constexpr std::uint32_t kSecondPairAt = 96333;
inline constexpr std::uint32_t kThirdPairAt = 105666;
inline constexpr std::uint32_t kGreetingsEnd = 115000;

GreetingsFrame greetingsMotion(std::uint32_t t);

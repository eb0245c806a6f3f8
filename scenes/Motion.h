// Every movement of the title, orbit and night scenes as a pure function of
// music time (ms). No GL here: render() reads the clock, calls these, draws.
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

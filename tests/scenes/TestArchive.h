// A small stand-in for the show's archive: every member the loading picture
// and the title, orbit and night scenes read, as flat colours and simple
// meshes whose placement is easy to see in a frame.
#pragma once

#include <cstdint>
#include <string>

struct Rgb {
    std::uint8_t r, g, b;
};

namespace testarchive {

inline constexpr Rgb kLoadingBottom{200, 0, 0};  // texture rows t < 0.5
inline constexpr Rgb kLoadingTop{0, 200, 0};
inline constexpr Rgb kTitle{100, 0, 0};
inline constexpr Rgb kGlow{0, 0, 20};
inline constexpr Rgb kPlanetP{200, 40, 40};
inline constexpr Rgb kPlanetV{40, 200, 40};
inline constexpr Rgb kPlanetC{40, 40, 200};
inline constexpr Rgb kSky{20, 20, 60};
inline constexpr Rgb kFigure{255, 255, 0};

// The planets are cubes of half-edge 1 facing out, the sky a cube of
// half-edge 40 facing in, the figures single points (they cover nothing).
// Writes the archive and returns its path; empty on failure.
std::string write(const std::string& directory);

}  // namespace testarchive

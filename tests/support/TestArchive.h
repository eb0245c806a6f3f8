// A small stand-in for the show's archive: every member the loading picture
// and the seven scenes read, as flat colours and simple meshes whose
// placement is easy to see in a frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
inline constexpr Rgb kTunnel{60, 0, 120};
inline constexpr Rgb kCandy{150, 0, 100};
inline constexpr Rgb kEnvMap{0, 60, 0};  // added to the candy in the tunnel
// In the order the tunnel shows them: "credit_famoq", "credit_tibon", "credit_ruzel".
inline constexpr Rgb kCredits[3] = {{255, 0, 128}, {0, 255, 128}, {128, 0, 255}};
inline constexpr Rgb kBorealis{0, 80, 80};
inline constexpr Rgb kPicture{250, 200, 0};  // "tivali.raw": opaque in its top half, clear below
inline constexpr Rgb kGreets[6] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}, {0, 200, 200}, {200, 0, 200}};
inline constexpr Rgb kGreetsBackground{40, 0, 40};
inline constexpr Rgb kLogoBottom{0, 0, 180};
inline constexpr Rgb kLogoTop{180, 180, 0};

struct Member {
    std::string name;
    std::vector<std::uint8_t> data;
};

// The planets, the candy and the greetings cards are cubes of half-edge 1
// facing out; the sky and the tunnel cubes of half-edge 40 facing in; the
// figures single points (they cover nothing).
std::vector<Member> members();

// Writes members() as an archive and returns its path; empty on failure.
std::string write(const std::string& directory);
// The same for a list of one's own, to name `file` in `directory`.
std::string write(const std::string& directory, const std::vector<Member>& list, const std::string& file);

// Writes a short module (xm::makeTestTune) as `file` in `directory` and
// returns its path; empty on failure. The sound back ends load it as a tune.
std::string writeTune(const std::string& directory, const std::string& file = "zavora.xm");

}  // namespace testarchive

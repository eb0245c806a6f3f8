// The third effect on screen (30000 to 49999 ms): the orbit scene's set in a
// row 7 units ahead, spinning, rising and sinking, swaying until 40 s.
#pragma once

#include "scenes/PlanetScene.h"

#include <cstdint>

class NightScene : public PlanetScene {
public:
    void init() override;
    void render() override;
};

// The scene's own flash, over the moment the sway stops.
inline constexpr std::uint32_t kNightFlashFirst = 39750;
inline constexpr std::uint32_t kNightFlashLast = 40250;

// The first effect (0 to 6999 ms): the title lowered by half a unit, with a
// trail of ten additive glow copies that grow and lean along a turning direction.
#pragma once

#include "app/Scene.h"
#include "assets/Texture.h"

#include <cstdint>

class TitleScene : public Scene {
public:
    void init() override;
    void render() override;

    Texture* titleTexture = nullptr;  // "texture_titre.raw"
    Texture* glowTexture = nullptr;   // "texture_titre_glow.raw"
    std::uint32_t titleList = 0;      // binds titleTexture on unit 0, then the screen quad
    std::uint32_t quadList = 0;       // the screen quad alone
};

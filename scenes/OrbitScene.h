// The second effect (7000 to 29999 ms): the sky turns about the viewer while
// three planets, each with its figure, circle it at a distance of 6 units.
#pragma once

#include "scenes/PlanetScene.h"

#include <cstdint>

class OrbitScene : public PlanetScene {
public:
    void init() override;
    void render() override;

    // Built with the set but never drawn: "texte.raw"
    // and a list that shows it on the screen quad.
    Texture* textTexture = nullptr;
    std::uint32_t textList = 0;
};

// The last effect (115000 ms to the end of the show): the logo, still and
// centred; only the flashes of the schedule change the picture.
#pragma once

#include "app/Scene.h"
#include "assets/Texture.h"

#include <cstdint>

class LogoScene : public Scene {
public:
    void init() override;
    void render() override;

    Texture* logoTexture = nullptr;  // "texture_logo.raw"
    std::uint32_t logoList = 0;      // binds logoTexture on unit 0, then the screen quad
};

// The fifth effect on screen (63000 to 86999 ms): a turning backdrop, one
// candy drawn thirty times as a self-similar chain that curls away, each copy
// 0.9 times the size of the one before, and a picture with its own alpha
// blended in on the right.
#pragma once

#include "app/Scene.h"
#include "assets/SceneObject.h"
#include "assets/Texture.h"

#include <cstdint>

class CandyScene : public Scene {
public:
    void init() override;
    void render() override;

    SceneObject* candy = nullptr;  // "vudurer.w"; the one node drawn thirty times
    // Sizes as the member table gives them (ShowMembers.h); owned by the scene.
    Texture* candyTexture = nullptr;     // "texture_vudurer.raw"
    Texture* backdropTexture = nullptr;  // "texture_borealis.raw"
    Texture* pictureTexture = nullptr;   // "tivali.raw"
    // Each: unit 1 off, its texture bound on unit 0, then its quad.
    std::uint32_t backdropList = 0;  // corners +-3: wider than the screen at any turn
    std::uint32_t pictureList = 0;   // the screen quad
};

inline constexpr int kCandyCopies = 30;

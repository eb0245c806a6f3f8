// The sixth effect on screen (87000 to 114999 ms): six greetings pictures,
// two at a time in three turns, each the texture of its own node on one
// shared mesh; they tumble in step in front of a gently pulsing background,
// and the scene's own flashes hide the changes of pair.
#pragma once

#include "app/Scene.h"
#include "assets/SceneObject.h"
#include "assets/Texture.h"

#include <cstdint>

inline constexpr int kGreetings = 6;

class GreetingsScene : public Scene {
public:
    void init() override;
    void render() override;

    // Element k from "texture_greets_<k + 1>.raw".
    Texture* greetTextures[kGreetings] = {};
    Texture* backgroundTexture = nullptr;  // "texture_fond_greets.raw"
    // Element k shows greetTextures[k]; even k stand on the left, odd on
    // the right. All six share the mesh of "brindolet.w".
    SceneObject* greetObjects[kGreetings] = {};
    std::uint32_t backdropList = 0;  // unit 1 off, unit 0 selected, the background bound there, the screen quad
};

// The flashes over the changes of pair, each centred on one.
inline constexpr std::uint32_t kPairFlashes[2][2] = {{96083, 96583}, {105416, 105916}};

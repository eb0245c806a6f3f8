// The fourth effect on screen (50000 to 62999 ms): inside a turning tunnel a
// candy with an added environment texture circles slowly, drawn in a depth
// range of its own so that it is always in front; over both, three credits
// grow and shrink in turn, their colour their own blend weight.
#pragma once

#include "app/Scene.h"
#include "assets/SceneObject.h"
#include "assets/Texture.h"

#include <cstdint>

class TunnelScene : public Scene {
public:
    void init() override;
    void render() override;

    SceneObject* tunnel = nullptr;  // "tunnel.w", scale 2, 22 units above the eye
    SceneObject* candy = nullptr;   // "vudurer.w", scale 0.5, envMapTexture added on unit 1
    // Sizes as the member table gives them (ShowMembers.h); owned by the scene.
    Texture* tunnelTexture = nullptr;   // "texture_tunnel.raw"
    Texture* envMapTexture = nullptr;   // "texture_envmap.raw"
    Texture* candyTexture = nullptr;    // "texture_vudurer.raw"
    Texture* creditTexture1 = nullptr;  // "credit_tibon.raw": shown second
    Texture* creditTexture2 = nullptr;  // "credit_famoq.raw": shown first
    Texture* creditTexture3 = nullptr;  // "credit_ruzel.raw": shown third
    std::uint32_t creditList = 0;       // the screen quad alone; the credit is bound before the call
};

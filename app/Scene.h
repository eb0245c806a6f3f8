// The interface of the seven effects. Scenes are never destroyed.
#pragma once

class Scene {
public:
    // Build the scene's resources, once, right after creation.
    virtual void init() = 0;
    // Draw one whole frame for the current music time.
    virtual void render() = 0;
};

// The viewer's overlay, drawn over a finished frame: the music time, the
// scene's name, the frame rate and a thin timeline with the cuts marked.
// It saves every piece of GL state it touches and puts it back, so that the
// show's next pass finds exactly what the show itself would have left.
#pragma once

#include <cstdint>

struct OverlayInfo {
    int width = 0;  // the window's size in pixels
    int height = 0;
    std::uint32_t t = 0;  // music time, ms
    const char* scene = "";
    double fps = 0;
    bool paused = false;
};

void drawOverlay(const OverlayInfo& info);

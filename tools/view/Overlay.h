// The viewer's overlay, drawn over a finished frame: the music time, the
// tune's order, pattern and row, the scene's name, the speed, the frame
// rate while playing, a message, the list of keys on request, and the
// timeline along the bottom (the scenes named, the cuts, the flashes, the
// loop, the time shown). It saves every piece of GL state it touches and
// puts it back, so that the show's next pass finds exactly what the show
// itself would have left.
#pragma once

#include "tools/view/SongLayout.h"

#include <cstdint>
#include <string>

struct OverlayInfo {
    int width = 0;  // the window's size in pixels
    int height = 0;
    std::uint32_t t = 0;  // music time, ms
    const char* scene = "";
    SongPlace place;      // order -1: not shown
    int speed = 4;        // quarters of the tune's tempo
    double fps = 0;
    bool paused = false;  // the frame rate shows only while playing
    bool loop = false;
    bool hasIn = false, hasOut = false;
    std::uint32_t loopIn = 0, loopOut = 0;
    bool help = false;    // the list of keys
    std::string message;  // a reload's trouble, a written picture; empty: none
};

void drawOverlay(const OverlayInfo& info);

// The timeline's band, in window pixels from the top: a press at or below
// `timelineTop` (and within the window) is on the timeline.
int timelineTop(int height);

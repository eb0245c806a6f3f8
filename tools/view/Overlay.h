// The viewer's overlay, drawn over a finished frame: the music time, the
// tune's order, pattern and row, the scene's name, the speed, the frame
// rate while playing, the level of the flash drawn, the loop, the marker
// shown, a message or the line being typed, the list of keys on request,
// and the timeline along the bottom (the scenes named, the cuts, the
// flashes, the loop, the markers, the time shown). Every line has a fixed
// place and its fields fixed widths, so that nothing moves as numbers
// change; at 640 x 480 everything fits. It saves every piece of GL state it
// touches and puts it back, so that the show's next pass finds exactly what
// the show itself would have left.
#pragma once

#include "tools/view/SongLayout.h"

#include <cstdint>
#include <string>
#include <vector>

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
    float flash = -1.0f;  // the level of the flash drawn; negative: none
    std::vector<std::uint32_t> markers;  // their times, for the timeline
    std::string marker;   // the name of the marker at t; empty: none
    bool help = false;    // the list of keys
    std::string message;  // a reload's trouble, a written picture; empty: none
    std::string prompt;   // the line being typed, shown instead of the message
};

// One line of the overlay: its text at (x, y), the top left of its first
// glyph in window pixels, on a dark box from (left, top) to (right, bottom).
struct OverlayLine {
    enum Tone { plain, loop, message, prompt, help } tone;
    std::string text;
    int x, y;
    int left, top, right, bottom;
};
// Every line the overlay writes for `info`, in a fixed layout.
std::vector<OverlayLine> overlayLines(const OverlayInfo& info);

void drawOverlay(const OverlayInfo& info);

// The timeline's band, in window pixels from the top: a press at or below
// `timelineTop` (and within the window) is on the timeline.
int timelineTop(int height);

// The viewer's loop around the show: one pass of the show's main loop a
// frame at the viewer's music time, through the same code as the show and
// the renderer, then the overlay. Back-end neutral: the keys come from the
// window's key table, the time from the sound back end (SongControl.h).
// On the program's one thread, with the show started.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/Win32.h"

class Demo;

class Viewer {
public:
    // Puts the song at `from` (held within the show) and plays it unless `paused`.
    Viewer(Demo& demo, std::uint32_t from, bool paused, bool overlay);

    // Listens to the show's window: every key press (repeats included)
    // reaches the viewer, then the window's own procedure as before. One
    // viewer listens at a time.
    void listenTo(HWND window);
    // Acts on one key press: Space, Left/Right (with Shift: 10 s), Page Up
    // and Page Down, Comma and Period (while paused), Home, O.
    void keyDown(int virtualKey, bool shift);
    // One frame: the key presses that came in, then a main-loop pass at the
    // viewer's time (which dispatches the window's messages), then the overlay.
    void frame();

    // The music time the next frame shows.
    std::uint32_t time() const;
    bool paused() const { return paused_; }
    bool overlay() const { return overlay_; }

    // Moves to `t` (held within the show), playing on or standing still as before.
    void moveTo(std::uint32_t t);
    void setPaused(bool paused);

private:
    void takePresses();

    Demo& demo_;
    bool paused_;
    bool overlay_;
    std::uint32_t held_;  // the time while paused
    struct Press {
        int key;
        bool shift;
    };
    std::vector<Press> pending_;
    double fps_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
};

// The show on the headless back end with the silent sound back end: its own
// start-up, then one pass of the main loop for each music time asked, the
// same code path as the live show. Runs on the thread that owns the GL
// context (the one that called start). Supersampled, the show draws into a
// framebuffer N times the size on each axis (its projection, and so its
// aspect, as at the asked size), and every frame read is the mean of each
// N x N block (Supersample.h).
#pragma once

#include "tools/render/Png.h"

#include <cstdint>
#include <string>
#include <vector>

class Demo;

class ShowRenderer {
public:
    ShowRenderer() = default;
    ShowRenderer(const ShowRenderer&) = delete;
    ShowRenderer& operator=(const ShowRenderer&) = delete;
    ~ShowRenderer();

    // Answers the settings dialog with the size (windowed) and starts the
    // show from the working directory. False when the show did not start;
    // `error` then says why: the text of the show's first message box with
    // its cause (StartupReport.h). The boxes are not echoed to stderr.
    [[nodiscard]] bool start(int width, int height, std::string& error);
    // The same, drawn at `supersample` (1 to kMaxSupersample) times the size
    // on each axis. A framebuffer larger than this GL can draw is refused
    // after the show's start-up, before any frame, and `error` says so.
    [[nodiscard]] bool start(int width, int height, int supersample, std::string& error);

    // One main-loop pass with the music clock at t.
    void pass(std::uint32_t t);

    // The finished back buffer at the asked size (width() x height()): 4
    // bytes a pixel, B G R A, bottom row first.
    void readBgra(std::uint8_t* out);
    // The same as RGB, top row first.
    picture::Image readRgb();

    int width() const { return width_; }
    int height() const { return height_; }
    // The started show, for tools that drive its passes themselves.
    Demo& demo() { return *demo_; }

private:
    Demo* demo_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int supersample_ = 1;
    std::vector<std::uint8_t> drawn_;  // the framebuffer as read, when supersampled
};

// RGB, top row first, from B G R A bottom row first.
picture::Image bgraToRgb(const std::uint8_t* bgra, int width, int height);

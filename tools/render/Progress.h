// How an export is going, on stderr: on a terminal a line rewritten in place
// (frames done, speed as a multiple of real time, time left, and for an
// export that writes, its size so far and the size it heads for); elsewhere
// one summary line at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A size for people: "812 kB", "45.3 MB", "1.21 GB" (powers of ten).
std::string sizeText(std::int64_t bytes);
// ", 12.0 MB written, about 45.3 MB in all": `bytes` hold the first
// `bytesFrames` of `total` frames; "" when bytes < 0, no estimate before any
// frame is written.
std::string sizeSoFar(std::int64_t bytes, std::int64_t bytesFrames, std::int64_t total);

// Whole seconds left, rounded, when `done` of `total` frames took
// `elapsedSeconds`; 0 before there is anything to go by.
long secondsLeft(std::int64_t done, std::int64_t total, double elapsedSeconds);
// "1 frame", "0 frames", "250 frames".
std::string framesText(std::int64_t count);

class Progress {
public:
    Progress(std::int64_t total, int fps);

    // On a terminal, redraws the line at most a few times a second. `bytes`
    // written so far hold the first `bytesFrames` frames (an encoder holds
    // some back); bytes < 0: nothing is written.
    void update(std::int64_t done, std::int64_t bytes = -1, std::int64_t bytesFrames = 0);
    // The summary: frames, time taken, speed, the size written (bytes < 0:
    // none) and where the result is.
    void finish(std::int64_t done, const std::string& where, std::int64_t bytes = -1);
    // Ends a progress line on a terminal, so that a message can follow.
    void abort();

private:
    double elapsedSeconds() const;
    double realTimeMultiple(std::int64_t done) const;

    std::int64_t total_;
    int fps_;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_;
};

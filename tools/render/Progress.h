// How an export is going, on stderr: on a terminal a line rewritten in place
// (frames done, speed as a multiple of real time, time left); elsewhere one
// summary line at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class Progress {
public:
    Progress(std::int64_t total, int fps);

    // On a terminal, redraws the line at most a few times a second.
    void update(std::int64_t done);
    // The summary: frames, time taken, speed, and where the result is.
    void finish(std::int64_t done, const std::string& where);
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

/*
 * Turns a plan's stretch of music time into frame numbers, frame times and sound lengths, in
 * whole-number arithmetic.
 */
#include "tools/render/ExportPlan.h"

#include <algorithm>
#include <cstdio>

std::int64_t frameCount(const ExportPlan& plan) {
    const std::int64_t span = static_cast<std::int64_t>(plan.to) - plan.from;
    // Rounds up: at 30 fps, 100 ms holds 3 frames and 101 ms holds 4.
    return span <= 0 ? 0 : (span * plan.fps + 999) / 1000;
}

std::uint32_t frameTime(const ExportPlan& plan, std::int64_t n) {
    return plan.from + static_cast<std::uint32_t>(n * 1000 / plan.fps);
}

std::string frameFilePath(const std::string& folder, std::int64_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%06lld.png", static_cast<long long>(n));
    return folder + name;
}

std::int64_t sampleAt(std::uint32_t ms, int rate) { return (static_cast<std::int64_t>(ms) * rate + 500) / 1000; }

std::int64_t soundSamplesFor(const ExportPlan& plan, std::int64_t frames) {
    const std::int64_t total = sampleAt(plan.to, plan.sampleRate) - sampleAt(plan.from, plan.sampleRate);
    // The last frame may end after `to`, so the track's length caps the count.
    return std::min(total, frames * plan.sampleRate / plan.fps);
}

#include "tools/view/ViewerTimeline.h"

#include <algorithm>

namespace viewer {

const std::uint32_t kCuts[kCutCount] = {0, 7000, 30000, 50000, 63000, 87000, 115000};

namespace {

const char* const kSceneNames[kCutCount] = {"title", "orbit", "night", "tunnel", "candy", "greetings", "logo"};

// Pressing "previous cut" within this much after a cut goes to the one before.
constexpr std::uint32_t kJustPast = 500;

}  // namespace

std::uint32_t seek(std::uint32_t t, std::int64_t deltaMs) {
    const std::int64_t moved = static_cast<std::int64_t>(t) + deltaMs;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(moved, 0, kLastFrame));
}

namespace {

std::int64_t gridTime(std::int64_t n) { return n * 1000 / kStepFps; }

}  // namespace

std::uint32_t step(std::uint32_t t, bool forward) {
    // The frame whose time is at or before t, then one along the grid.
    std::int64_t n = static_cast<std::int64_t>(t) * kStepFps / 1000;
    while (gridTime(n + 1) <= t) ++n;
    const std::int64_t target = forward ? gridTime(n + 1) : (gridTime(n) < t ? gridTime(n) : gridTime(n - 1));
    return seek(0, target);
}

std::uint32_t nextCut(std::uint32_t t) {
    for (const std::uint32_t cut : kCuts)
        if (cut > t) return cut;
    return kLastFrame;
}

std::uint32_t previousCut(std::uint32_t t) {
    std::uint32_t found = 0;
    for (const std::uint32_t cut : kCuts)
        if (cut + kJustPast < t) found = cut;
    return found;
}

const char* sceneName(std::uint32_t t) {
    const char* name = kSceneNames[0];
    for (int i = 0; i < kCutCount; ++i)
        if (t >= kCuts[i]) name = kSceneNames[i];
    return name;
}

}  // namespace viewer

#include "tools/view/ViewerTimeline.h"

#include <algorithm>

namespace viewer {

namespace {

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
    for (const SceneWindow& scene : kSceneWindows)
        if (scene.first > t) return scene.first;
    return kLastFrame;
}

std::uint32_t previousCut(std::uint32_t t) {
    std::uint32_t found = 0;
    for (const SceneWindow& scene : kSceneWindows)
        if (scene.first + kJustPast < t) found = scene.first;
    return found;
}

const char* sceneName(std::uint32_t t) {
    const char* name = kSceneWindows[0].name;
    for (const SceneWindow& scene : kSceneWindows)
        if (t >= scene.first) name = scene.name;
    return name;
}

}  // namespace viewer

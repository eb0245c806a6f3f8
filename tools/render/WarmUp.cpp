#include "tools/render/WarmUp.h"

#include "app/Flash.h"
#include "app/Schedule.h"
#include "scenes/GreetingsScene.h"
#include "scenes/NightScene.h"

#include <algorithm>
#include <cstring>

namespace {

// The scenes that clear only the depth (NightScene.cpp, TunnelScene.cpp);
// a test draws every scene over two colours to hold this list to the code.
constexpr const char* kKeepColour[] = {"night", "tunnel"};

// Every window in which a flash draws, ends included: the main loop's and
// those the night and the greetings draw inside their own windows.
std::vector<TimeWindow> flashWindows() {
    std::vector<TimeWindow> windows(kFlashWindows, kFlashWindows + kFlashCount);
    windows.push_back({kNightFlashFirst, kNightFlashLast});
    for (const auto& pair : kPairFlashes) windows.push_back({pair[0], pair[1]});
    return windows;
}

// The frames whose times lie in [first, last]: [begin, end).
void framesWithin(const ExportPlan& plan, std::uint32_t first, std::uint32_t last, std::int64_t& begin,
                  std::int64_t& end) {
    begin = firstFrameFrom(plan, first);
    end = last >= kShowEnd ? frameCount(plan) : firstFrameFrom(plan, last + 1);
}

}  // namespace

int sceneIndexAt(std::uint32_t t) {
    int index = 0;
    for (int i = 0; i < kSceneCount; ++i)
        if (t >= kSceneWindows[i].first) index = i;
    return index;
}

bool clearsColour(std::uint32_t t) {
    const char* name = kSceneWindows[sceneIndexAt(t)].name;
    for (const char* keeps : kKeepColour)
        if (std::strcmp(name, keeps) == 0) return false;
    return true;
}

bool flashDrawsAt(std::uint32_t t) {
    for (const TimeWindow& window : flashWindows())
        if (t >= window.first && t <= window.last) return true;
    return false;
}

std::int64_t firstFrameFrom(const ExportPlan& plan, std::uint32_t ms) {
    if (ms <= plan.from) return 0;
    const std::int64_t after = static_cast<std::int64_t>(ms) - plan.from;
    return std::min(frameCount(plan), (after * plan.fps + 999) / 1000);
}

std::vector<std::int64_t> stateFrames(const ExportPlan& plan, std::int64_t n) {
    std::vector<std::int64_t> frames;
    const auto lastBefore = [&](std::int64_t begin, std::int64_t end) {
        end = std::min(end, n);
        return end > begin ? end - 1 : -1;
    };
    std::int64_t begin = 0, end = 0;
    for (int i = 0; i < kSceneCount; ++i) {
        const std::uint32_t last = i + 1 < kSceneCount ? kSceneWindows[i + 1].first - 1 : kShowEnd;
        framesWithin(plan, kSceneWindows[i].first, last, begin, end);
        if (const std::int64_t k = lastBefore(begin, end); k >= 0) frames.push_back(k);
    }
    std::int64_t lastFlash = -1;
    for (const TimeWindow& window : flashWindows()) {
        framesWithin(plan, window.first, window.last, begin, end);
        lastFlash = std::max(lastFlash, lastBefore(begin, end));
    }
    if (lastFlash >= 0) frames.push_back(lastFlash);
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

std::int64_t lastClearingFrame(const ExportPlan& plan, std::int64_t n) {
    // The scenes come in order, so the frames of each lie together.
    for (std::int64_t k = n - 1; k >= 0;) {
        const std::uint32_t t = frameTime(plan, k);
        if (clearsColour(t)) return k;
        k = firstFrameFrom(plan, kSceneWindows[sceneIndexAt(t)].first) - 1;
    }
    return -1;
}

/*
 * Works out new music times from old ones by scanning the schedule's scene and flash windows
 * afresh on each call; nothing is remembered between calls but one constant table. Frame steps end
 * in the clamp of seek, and the cut jumps go through landing, which walks that frame grid until
 * the flash has faded. The flash jumps scan the table of shown flashes instead. The scans over
 * scenes rely on the windows being listed in time order.
 */
#include "tools/view/ViewerTimeline.h"

#include "app/Flash.h"
#include "scenes/GreetingsScene.h"
#include "scenes/NightScene.h"

#include <algorithm>
#include <cstdio>

namespace viewer {

namespace {

// Pressing "previous cut" within this much after a cut goes to the one before.
constexpr std::uint32_t kJustPast = 500;

}  // namespace

std::uint32_t seek(std::uint32_t t, std::int64_t deltaMs) {
    // Signed 64-bit, since going back 1000 from 400 in the unsigned type would wrap to a huge time
    // instead of giving -600, held to 0.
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
    // The rounded-down division can leave n one short: t = 33 gives 1, though frame 2 is at 33,
    // and without the loop above a forward step would stay at 33. Going back from 40 lands on 33,
    // from 33 on 16.
    const std::int64_t target = forward ? gridTime(n + 1) : (gridTime(n) < t ? gridTime(n) : gridTime(n - 1));
    // From 0 the frame before is at -16, which becomes 0.
    return seek(0, target);
}

std::uint32_t landing(std::uint32_t cut) {
    for (const TimeWindow& window : kFlashWindows) {
        if (cut < window.first || cut > window.last) continue;
        std::uint32_t t = cut;
        // Steps at least once, so a cut with a flash lands after itself. The test at kLastFrame
        // ends the walk where step can no longer move.
        do t = step(t, true);
        while (t < window.last && t < kLastFrame && flashLevel(window.first, window.last, t) > 0.5f);
        return t;
    }
    return cut;
}

std::uint32_t nextCut(std::uint32_t t) {
    // Starts at 1 because the first scene's start is no cut. Between a cut and its landing, this
    // still goes to that landing.
    for (int i = 1; i < kSceneCount; ++i)
        if (landing(kSceneWindows[i].first) > t) return landing(kSceneWindows[i].first);
    return kLastFrame;
}

std::uint32_t previousCut(std::uint32_t t) {
    std::uint32_t found = 0;
    for (int i = 1; i < kSceneCount; ++i)
        if (landing(kSceneWindows[i].first) + kJustPast < t) found = landing(kSceneWindows[i].first);
    return found;
}

std::uint32_t nextCutStart(std::uint32_t t) {
    for (int i = 1; i < kSceneCount; ++i)
        if (kSceneWindows[i].first > t) return kSceneWindows[i].first;
    return kLastFrame;
}

std::uint32_t previousCutStart(std::uint32_t t) {
    std::uint32_t found = 0;
    // No grace period here: from 300 ms after a cut this returns that cut, from the cut itself the
    // one before.
    for (int i = 1; i < kSceneCount; ++i)
        if (kSceneWindows[i].first < t) found = kSceneWindows[i].first;
    return found;
}

std::uint32_t sceneStart(int n) { return kSceneWindows[std::clamp(n, 1, kSceneCount) - 1].first; }

const TimeWindow* shownFlashes() {
    static const TimeWindow kShown[kShownFlashCount] = {
        kFlashWindows[0],
        kFlashWindows[1],
        kFlashWindows[2],
        kFlashWindows[3],
        kFlashWindows[4],
        kFlashWindows[5],
        kFlashWindows[6],
        kFlashWindows[7],
        {kNightFlashFirst, kNightFlashLast},
        {kPairFlashes[0][0], kPairFlashes[0][1]},
        {kPairFlashes[1][0], kPairFlashes[1][1]},
    };
    // With more main flashes and no new rows above, the table would end in zeroed windows.
    static_assert(kFlashCount == 8, "the main loop's flashes, then the scenes' own");
    return kShown;
}

float flashShownAt(std::uint32_t t) {
    // The scenes' own flashes lie inside their scenes' windows, so each
    // draws exactly while t is in its window; no two windows overlap.
    for (int i = 0; i < kShownFlashCount; ++i) {
        const TimeWindow& w = shownFlashes()[i];
        // Both ends count as inside, and a level of 0 there still differs from the -1 for no
        // flash.
        if (t >= w.first && t <= w.last) return flashLevel(w.first, w.last, t);
    }
    return -1.0f;
}

std::uint32_t flashPeak(const TimeWindow& window) {
    // The sine peaks at the window's middle, give or take a ms.
    const std::uint32_t middle = window.first + (window.last - window.first) / 2;
    // Compares the middle and its neighbours, kept inside the window; a tie goes to the earliest.
    std::uint32_t best = middle > window.first ? middle - 1 : middle;
    for (std::uint32_t t = best; t <= std::min(middle + 1, window.last); ++t)
        if (flashLevel(window.first, window.last, t) > flashLevel(window.first, window.last, best)) best = t;
    return best;
}

std::uint32_t nextFlashPeak(std::uint32_t t) {
    std::uint32_t found = kLastFrame;
    for (int i = 0; i < kShownFlashCount; ++i) {
        const std::uint32_t peak = flashPeak(shownFlashes()[i]);
        // Takes the smallest later peak, so the table needs no time order.
        if (peak > t && peak < found) found = peak;
    }
    return found;
}

std::uint32_t previousFlashPeak(std::uint32_t t) {
    std::uint32_t found = 0;
    for (int i = 0; i < kShownFlashCount; ++i) {
        const std::uint32_t peak = flashPeak(shownFlashes()[i]);
        if (peak < t && peak <= kLastFrame && peak > found) found = peak;
    }
    return found;
}

const char* sceneName(std::uint32_t t) {
    const char* name = kSceneWindows[0].name;
    // Window ends are ignored: a time past a scene's end keeps its name until the next begins.
    for (const SceneWindow& scene : kSceneWindows)
        if (t >= scene.first) name = scene.name;
    return name;
}

std::string clockText(std::uint32_t t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u.%03u", t / 60000, t / 1000 % 60, t % 1000);
    return text;
}

std::uint32_t timeAtColumn(int x, int width) {
    if (width <= 0 || x < 0) return 0;
    if (x >= width) return kLastFrame;
    return std::min(static_cast<std::uint32_t>(static_cast<std::uint64_t>(x) * kShowEnd / static_cast<std::uint64_t>(width)),
                    kLastFrame);
}

int columnAt(std::uint32_t t, int width) {
    if (width <= 0) return 0;
    // The column whose span holds t: the last x with timeAtColumn(x) <= t.
    const std::uint32_t held = std::min(t, kLastFrame);
    // Both divisions round down, so this can be one column low: at width 640, t = 190 gives 0, but
    // column 1 starts at 190.
    auto x = static_cast<int>(static_cast<std::uint64_t>(held) * static_cast<std::uint64_t>(width) / kShowEnd);
    while (x + 1 < width && timeAtColumn(x + 1, width) <= held) ++x;
    return std::min(x, width - 1);
}

int nextSpeed(int quarters, bool faster) {
    int index = 0;
    // A value between two speeds counts as the lower: from 3, faster gives 4 and slower 1.
    for (int i = 0; i < 4; ++i)
        if (kSpeeds[i] <= quarters) index = i;
    index = std::clamp(index + (faster ? 1 : -1), 0, 3);
    return kSpeeds[index];
}

std::string speedText(int quarters) {
    switch (quarters) {
    case 1:
        return "0.25x";
    case 2:
        return "0.5x";
    case 8:
        return "2x";
    default:
        return "1x";
    }
}

}  // namespace viewer

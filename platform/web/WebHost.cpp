/*
 * Carries calls between the program and the page's JavaScript. Outgoing calls go through the EM_JS
 * functions to Module.vrokPage and do nothing when the page has not set it. In the other
 * direction, the program registers function pointers, which the two exported functions at the end
 * call when the page asks; until one is registered they return 0. The request is read from
 * Module.vrokRequest, field by field.
 */
#include "platform/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

webhost::DialogAnswer answer = nullptr;
std::uint32_t (*musicClock)() = nullptr;
void (*stillPass)(std::uint32_t) = nullptr;

// Module.vrokRequest is set by the page before the instance starts.
EM_JS(int, requestField, (const char* name, int fallback), {
    const request = Module.vrokRequest || {};
    const value = request[UTF8ToString(name)];
    return typeof value === "number" ? value | 0 : (typeof value === "boolean" ? (value ? 1 : 0) : fallback);
});

EM_JS(void, pageEnded, (const char* logText), {
    if (Module.vrokPage) Module.vrokPage.ended(UTF8ToString(logText));
});

EM_JS(void, pagePlaying, (), {
    if (Module.vrokPage) Module.vrokPage.playing();
});

EM_JS(void, pageStillReady, (), {
    if (Module.vrokPage) Module.vrokPage.stillReady();
});

EM_JS(void, pageStillFailed, (), {
    if (Module.vrokPage) Module.vrokPage.stillFailed();
});

EM_JS(void, pageMessage, (const char* caption, const char* text), {
    if (Module.vrokPage) Module.vrokPage.message(UTF8ToString(caption), UTF8ToString(text));
});

// The file is read into memory before it is removed, so the page receives the bytes alone. If it
// cannot be read, the page is told nothing.
EM_JS(void, pageScreenshot, (const char* rawFile, int width, int height), {
    const name = UTF8ToString(rawFile);
    let bytes = null;
    try {
        bytes = FS.readFile(name);
        FS.unlink(name);
    } catch (e) {
        return;
    }
    if (Module.vrokPage) Module.vrokPage.screenshot(name, bytes, width, height);
});

}  // namespace

namespace webhost {

// A field that is missing or of another type keeps its default. Times above the signed range
// survive the trip: 3000000000 arrives as -1294967296 and the cast restores it.
Request request() {
    Request r;
    r.still = requestField("still", 0) != 0;
    r.timeMs = static_cast<std::uint32_t>(requestField("time", 0));
    r.width = requestField("width", r.width);
    r.height = requestField("height", r.height);
    r.depthControl = requestField("depthControl", r.depthControl);
    r.resolutionControl = requestField("resolutionControl", r.resolutionControl);
    r.fullscreen = requestField("fullscreen", 1) != 0;
    return r;
}

void answerDialogWith(DialogAnswer a) { answer = a; }
DialogAnswer dialogAnswer() { return answer; }

// The last 0 makes the call return at once instead of simulating an endless loop, so the caller
// carries on and its stack unwinds normally.
void runEachFrame(void (*step)()) {
    // 0 frames a second: whenever the browser draws (requestAnimationFrame).
    emscripten_set_main_loop(step, 0, 0);
}

void stopFrames() { emscripten_cancel_main_loop(); }

// Listeners go first, so no further input reaches the program once the page knows the show is
// over.
void showEnded(const char* logText) {
    emscripten_html5_remove_all_event_listeners();
    pageEnded(logText != nullptr ? logText : "");
}

void showPlaying() { pagePlaying(); }
void stillReady() { pageStillReady(); }
void stillFailed() { pageStillFailed(); }

void showMessage(const char* caption, const char* text) { pageMessage(caption, text); }

void offerScreenshot(const char* rawFile, int width, int height) { pageScreenshot(rawFile, width, height); }

void offerMusicClock(std::uint32_t (*clock)()) { musicClock = clock; }
void offerStillPass(void (*pass)(std::uint32_t)) { stillPass = pass; }

}  // namespace webhost

extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t vrokMusicTime() { return musicClock != nullptr ? musicClock() : 0; }

// Returns 0 when there is no still to draw on.
extern "C" EMSCRIPTEN_KEEPALIVE int vrokStillPass(std::uint32_t ms) {
    if (stillPass == nullptr) return 0;
    stillPass(ms);
    return 1;
}

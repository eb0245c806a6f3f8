// The program in a web browser. The page makes a fresh instance for each
// show and for each still frame, so that every run starts from a clean
// process as it does on a desktop. The browser drives the frames: start-up
// runs over the first ones (the loading picture must reach the screen
// before the scenes are built), then each frame is one pass of the show's
// main loop, until the window's quit flag or 122000 ms of music.
//
// A still frame (the page's ?time=MS) skips the sound: the silent clock
// stands at MS, and after start-up one pass draws it, as vrok-render does.
#include "app/Demo.h"
#include "app/MusicPlayer.h"
#include "app/Schedule.h"
#include "display/DemoWindow.h"
#include "display/SettingsControls.h"
#include "platform/GL.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebHost.h"

#include <cstdio>
#include <string>

namespace {

// A browser paints after the frame callbacks it runs: the loading picture,
// drawn before the first callback, is painted after it, so the scenes are
// built in the second.
enum class Stage { loadingShown, building, playing };

struct Run {
    webhost::Request request;
    Demo* demo = nullptr;
    Stage stage = Stage::loadingShown;
    std::int32_t screenshots = 0;
    bool playing = false;  // a pass of the show has been drawn
};

Run run;

// The panel's choices, sent to the dialog as its controls would be.
void answerWithPanel(HWND dialog, DLGPROC proc) {
    const webhost::Request& asked = run.request;
    proc(dialog, WM_COMMAND, static_cast<WPARAM>(asked.depthControl), 0);
    proc(dialog, WM_COMMAND, static_cast<WPARAM>(asked.resolutionControl), 0);
    if (!asked.fullscreen) proc(dialog, WM_COMMAND, IDC_FULLSCREEN, 0);  // checked by default
    proc(dialog, WM_COMMAND, IDOK, 0);
}

// A still frame: the asked size, windowed, as vrok-render answers it.
void answerForStill(HWND dialog, DLGPROC proc) {
    currentWindow->width = run.request.width;
    currentWindow->height = run.request.height;
    proc(dialog, WM_COMMAND, IDC_FULLSCREEN, 0);
    proc(dialog, WM_COMMAND, IDOK, 0);
}

std::string readLog() {
    std::string text;
    if (std::FILE* file = std::fopen("log.txt", "rb")) {
        char buffer[256];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

// The show's shut-down: the log line after a show that ran, then the window.
void endShow(bool ran) {
    webhost::stopFrames();
    closeLog(ran);
    delete run.demo;
    run.demo = nullptr;
    webhost::showEnded(readLog().c_str());
}

// A screenshot the pass just wrote goes to the page as a download.
void offerNewScreenshots() {
    while (run.screenshots < screenshotCount) {
        const std::string name = screenshotName(currentWindow->title, run.screenshots);
        webhost::offerScreenshot(name.c_str(), currentWindow->width, currentWindow->height);
        ++run.screenshots;
    }
}

// Another still, drawn to the end: the benchmark times it.
void stillPass(std::uint32_t ms) {
    webbackend::useSilentClock(ms);
    run.demo->pass(ms);
    std::uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void showStep() {
    Demo& demo = *run.demo;
    if (run.stage == Stage::loadingShown) {
        run.stage = Stage::building;
        return;
    }
    if (run.stage == Stage::building) {
        if (!demo.buildScenes()) return endShow(false);
        run.stage = Stage::playing;
        return;
    }
    if (demo.window->quit != 0 || musicTime() >= kShowEnd) return endShow(true);
    demo.pass(musicTime());
    offerNewScreenshots();
    if (!run.playing) {
        run.playing = true;
        webhost::showPlaying();
    }
}

}  // namespace

int main() {
    run.request = webhost::request();
    webhost::offerMusicClock(musicTime);
    if (run.request.still) {
        webbackend::useSilentClock(run.request.timeMs);
        webhost::answerDialogWith(answerForStill);
        run.demo = new Demo;
        if (run.demo->window->quit != 0 || !run.demo->start()) {
            webhost::stillFailed();
            return 0;
        }
        run.demo->pass(run.request.timeMs);
        webhost::offerStillPass(stillPass);
        webhost::stillReady();
        return 0;
    }
    openLog();
    webhost::answerDialogWith(answerWithPanel);
    run.demo = new Demo;
    if (run.demo->window->quit != 0 || !run.demo->startLoading()) {
        endShow(false);
        return 0;
    }
    webhost::runEachFrame(showStep);
    return 0;
}

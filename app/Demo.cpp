#include "app/Demo.h"

#include <cstdint>
#include "app/Flash.h"
#include "app/MusicPlayer.h"
#include "app/Schedule.h"
#include "app/ShowScenes.h"
#include "assets/AssetLoad.h"
#include "assets/Multitexture.h"
#include "assets/ShowFilePaths.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "platform/OutputFile.h"

std::FILE* logFile = nullptr;

namespace {

constexpr const char* kTitle = "Vrok Demosystem";

// Shows the box for the first archive member that could not be used.
// True when there was one: start-up then ends like its other failures.
bool reportAssetFailure() {
    const char* member = firstAssetFailure();
    if (member == nullptr) return false;
    MessageBoxA(nullptr, assetProblem(member).c_str(), "error", MB_ICONERROR);
    return true;
}

}  // namespace

Demo::Demo() : window(new DemoWindow(kTitle, true, 1)), music(nullptr) {}

Demo::Demo(DemoWindow* ownWindow) : window(ownWindow), music(nullptr) {}

Demo::~Demo() {
    delete window;
    window = nullptr;
}

bool Demo::start() { return startLoading() && buildScenes(); }

bool Demo::startLoading() {
    music = new MusicPlayer(showFile(kTuneName).c_str(), 1);
    if (!music->ok) {
        MessageBoxA(nullptr, kMusicProblem, "error", MB_ICONERROR);
        return false;
    }
    if (!initMultitexture()) return false;

    clearAssetFailures();
    drawLoadingPicture(*window);
    return !reportAssetFailure();
}

bool Demo::buildScenes() {
    // A scene whose init met a missing or damaged member is the last built.
    for (int i = 0; i < kSceneCount; ++i) {
        const ShowScene& scene = showScenes()[i];
        scene.build(*scene.slot);
        if (reportAssetFailure()) return false;
    }

    music->play();  // a tune that does not start: the show runs on silently, on the wall clock
    glClearColor(0, 0, 0, 0);
    return true;
}

void Demo::run() {
    while (window->quit == 0) {
        if (musicTime() >= kShowEnd) break;
        pass(musicTime());
    }
}

void Demo::pass(unsigned int t) {
    window->frame();
    renderSchedule(t);
    drawFlashes();
}

std::string timingLine(unsigned int firstReading, unsigned int secondReading) {
    // The factor is the single-precision 0.001; the product is a double.
    const double seconds = static_cast<double>(firstReading) * static_cast<double>(0.001f);
    char line[64];
    std::snprintf(line, sizeof line, "%lu = %f secondes", static_cast<unsigned long>(secondReading), seconds);
    return line;
}

std::string assetProblem(const std::string& member) { return kAssetProblem + member; }

void openLog() { logFile = openOutputFile("log.txt"); }

void closeLog(bool showRan) {
    if (showRan) {
        const std::uint32_t first = musicTime();
        const std::uint32_t second = musicTime();
        if (logFile != nullptr) std::fputs(timingLine(first, second).c_str(), logFile);
    }
    if (logFile == nullptr) return;
    std::fclose(logFile);
    logFile = nullptr;
}

int WinMain(HINSTANCE, HINSTANCE, char*, int) {
    openLog();
    Demo demo;
    const bool ran = demo.window->quit == 0 && demo.start();
    if (ran) demo.run();
    closeLog(ran);
    return 0;
}

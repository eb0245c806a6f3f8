#include "app/Demo.h"

#include "app/Flash.h"
#include "app/MusicPlayer.h"
#include "app/Schedule.h"
#include "assets/AssetLoad.h"
#include "assets/DataFiles.h"
#include "assets/Multitexture.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "platform/OutputFile.h"
#include "scenes/CandyScene.h"
#include "scenes/GreetingsScene.h"
#include "scenes/LogoScene.h"
#include "scenes/NightScene.h"
#include "scenes/OrbitScene.h"
#include "scenes/TitleScene.h"
#include "scenes/TunnelScene.h"

#include <cstdint>

std::FILE* logFile = nullptr;

namespace {

constexpr const char* kTitle = "Vrok Demosystem";

// Shows the box for the first archive member that could not be used.
// True when there was one: start-up then ends like its other failures.
bool reportAssetFailure() {
    const char* member = firstAssetFailure();
    if (member == nullptr) return false;
    const std::string text = std::string("missing or damaged: ") + member;
    MessageBoxA(nullptr, text.c_str(), "error", MB_ICONERROR);
    return true;
}

// Creates one scene and runs its init at once. False when the init met a
// missing or damaged member; the scenes after it are then not built.
template <typename SceneType>
bool buildScene(Scene*& slot) {
    slot = new SceneType;
    slot->init();
    return !reportAssetFailure();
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
        MessageBoxA(nullptr, "Problem Initializing Music", "error", MB_ICONERROR);
        return false;
    }
    if (!initMultitexture()) return false;

    clearAssetFailures();
    drawLoadingPicture(*window);
    return !reportAssetFailure();
}

bool Demo::buildScenes() {
    // The order of the inits matters: each may leave GL state the next sees.
    if (!buildScene<TitleScene>(titleScene) || !buildScene<OrbitScene>(orbitScene) ||
        !buildScene<TunnelScene>(tunnelScene) || !buildScene<NightScene>(nightScene) ||
        !buildScene<CandyScene>(candyScene) || !buildScene<GreetingsScene>(greetingsScene) ||
        !buildScene<LogoScene>(logoScene))
        return false;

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

int WinMain(HINSTANCE, HINSTANCE, char*, int) {
    // Created or emptied. Where it cannot be created the show still runs
    // and writes no line.
    logFile = openOutputFile("log.txt");
    Demo demo;
    if (demo.window->quit == 0 && demo.start()) {
        demo.run();
        const std::uint32_t first = musicTime();
        const std::uint32_t second = musicTime();
        if (logFile != nullptr) {
            std::fputs(timingLine(first, second).c_str(), logFile);
            std::fclose(logFile);
            logFile = nullptr;
        }
    }
    return 0;
}

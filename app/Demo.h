// The program's spine: start-up, main loop and shut-down.
#pragma once

#include "app/StartupMessages.h"
#include "platform/Win32.h"

#include <cstdio>
#include <string>

class DemoWindow;
class MusicPlayer;

// The timing log; null when "log.txt" could not be created.
extern std::FILE* logFile;

// kAssetProblem and the member's name: the box for a member that is missing
// or damaged.
std::string assetProblem(const std::string& member);

class Demo {
public:
    // Creates the window: title "Vrok Demosystem", dialog and screenshots on.
    Demo();
    // Takes a window made by a tool (the viewer: no dialog, no screenshots)
    // and destroys it with itself.
    explicit Demo(DemoWindow* window);
    ~Demo();

    // Music, multitexture check, loading picture, the scenes, the tune.
    // False after a failure that has been shown to the user.
    [[nodiscard]] bool start();
    // start() in its two halves, for a host that must show the loading
    // picture before the scenes are built (a browser shows a frame only
    // when the program returns to it): the music, the multitexture check
    // and the loading picture; then the scenes and the tune.
    [[nodiscard]] bool startLoading();
    [[nodiscard]] bool buildScenes();
    // The main loop, until quit or 122000 ms of music.
    void run();
    // One pass of the main loop for music time t: frame, scene, flashes.
    void pass(unsigned int t);

    DemoWindow* window;
    MusicPlayer* music;
};

// The timing line written at the end of a show that ran: the second clock
// reading, then the first in seconds with six decimals; no line end.
std::string timingLine(unsigned int firstReading, unsigned int secondReading);

// The show's log: created or emptied at start (where it cannot be, the
// show still runs and writes no line); at the end, after a show that ran,
// the timing line from two readings of the music clock, then closed.
void openLog();
void closeLog(bool showRan);

// The program: log, window, start-up, main loop, log line, shut-down.
// Its arguments are not used; the result is 0 on every path.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand);

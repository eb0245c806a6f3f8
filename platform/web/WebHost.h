// What the page and the program say to each other in the browser. The page
// (platform/web/page/) downloads the files, asks for a show or for one still
// frame, and makes a fresh instance of the program for each; the program
// reads the request at start, draws its frames when the browser asks for
// them, and tells the page how it ended.
//
// Everything runs on the browser's main thread, the program's one thread.
#pragma once

#include "display/SettingsControls.h"
#include "platform/Win32.h"

#include <cstdint>

namespace webhost {

// What the page asked this instance for.
struct Request {
    bool still = false;          // one still frame on the silent clock, no sound
    std::uint32_t timeMs = 0;    // still: the music time to draw
    int width = 640;             // still: the canvas size; show: ignored (the panel's choice)
    int height = 480;
    // The panel's choices, as the settings dialog's control ids: one of the
    // depths and one of the resolutions, whether the fullscreen box is
    // checked. ("Trick" never starts an instance.)
    int depthControl = IDC_DEPTH32;
    int resolutionControl = IDC_MODE640;
    bool fullscreen = true;
};

Request request();

// How the settings dialog is answered: called inside DialogBoxParamA after
// WM_INITDIALOG with the dialog and its procedure; it sends the commands the
// user's choices stand for, ending with IDOK or IDCANCEL.
using DialogAnswer = void (*)(HWND dialog, DLGPROC dialogProc);
void answerDialogWith(DialogAnswer answer);
DialogAnswer dialogAnswer();

// Runs `step` once for every frame the browser draws, from the next one on,
// until stopFrames. The program's main returns right after calling this;
// there is no blocking loop.
void runEachFrame(void (*step)());
void stopFrames();

// The show is over (Escape, the window closed, or the end of the tune).
// `logText` is what log.txt holds, empty when nothing was written.
void showEnded(const char* logText);

// The show's first frame is drawn: the page notes the time from its start.
void showPlaying();

// The still frame asked for is on the canvas.
void stillReady();

// The still frame could not be drawn: the show did not start.
void stillFailed();

// A message box: the page shows it over the show's place.
void showMessage(const char* caption, const char* text);

// A screenshot file the show just wrote (raw RGB, bottom row first): the
// page offers it to the user as a PNG download and the file is removed.
void offerScreenshot(const char* rawFile, int width, int height);

// The show's music clock, offered to the page (vrokClocks) for tests.
void offerMusicClock(std::uint32_t (*clock)());

// After a still frame: one more pass of the main loop at another music
// time, finished (read back), offered to the page (vrokStillPass) for the
// benchmark, which times it.
void offerStillPass(void (*pass)(std::uint32_t ms));

}  // namespace webhost

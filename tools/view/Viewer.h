// The viewer's loop around the show: a frame draws the show's scene and
// flashes at the viewer's music time, through the same code as the show and
// the renderer, then the overlay, and presents it. Back-end neutral: the
// keys come from the window's messages, the pointer from the caller, the
// time from the sound back end (SongControl.h). Paused, nothing is drawn
// until something changes. On the program's one thread, with the show
// started.
#pragma once

#include "tools/view/Marks.h"
#include "tools/view/Prompt.h"
#include "tools/view/SceneSet.h"
#include "tools/view/ShowFiles.h"
#include "tools/view/SongLayout.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Win32.h"

class Demo;

class Viewer {
public:
    // Puts the song at `from` (held within the show) and plays it unless `paused`.
    Viewer(Demo& demo, std::uint32_t from, bool paused, bool overlay);
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;
    // Stops listening; the song and the scenes stay as they are.
    ~Viewer();

    // Listens to the show's window: every key press (repeats included)
    // reaches the viewer, then the window's own procedure as before, except
    // an Escape that closes a prompt. One viewer listens at a time.
    void listenTo(HWND window);
    // Notes one key press; the next frame acts on it (the keys: README).
    // True when the key is the viewer's alone (an Escape that will close a
    // prompt rather than quit).
    bool keyDown(int virtualKey, bool shift);
    // The left button on the window, in pixels from its top left: a press on
    // the timeline goes to its time, a drag scrubs (the song held silent),
    // the release plays on from there if the viewer was playing.
    void pointerDown(int x, int y);
    void pointerMove(int x, int y);
    void pointerUp(int x, int y);
    // The window must be drawn again (exposed, resized).
    void invalidate() { dirty_ = true; }

    // True when a frame would show something new: playing, or a key, a
    // pointer, a reload, an expose or a note gone out since the last frame.
    bool wantsFrame() const;
    // The scenes the show's start-up built while `built` recorded: the
    // first reload frees them (ResourceLedger.h).
    void adoptScenes(ResourceLedger&& built);
    // Reads the markers, the loop and the speed from `path` (Marks.h), and
    // writes them there whenever they change. A file that is not there is
    // no trouble; one that cannot be read is left alone (never written) and
    // the answer says why in one line; empty when all is well.
    std::string useMarksFile(const std::string& path);
    // Reloads what changed on disk, at most every `kFileCheckMs`.
    void checkFiles();
    // Reads the archive and the tune again now, each only when its content
    // differs from what is shown (ShowFiles.h): a changed tune leaves the
    // scenes, a changed archive the tune. False when a file is refused;
    // message() then says why, and what was shown before stays.
    bool reload();
    // One frame: the key presses that came in, then the scene and flashes at
    // the viewer's time, the overlay, and the window's frame (messages
    // dispatched, the picture presented).
    void frame();
    // The window's pending messages (keys, close), without drawing.
    void dispatchMessages();

    // The music time the next frame shows.
    std::uint32_t time() const;
    bool paused() const { return paused_; }
    bool overlay() const { return overlay_; }
    int speed() const { return marks_.speed; }
    bool looping() const { return marks_.loop; }
    const ViewerMarks& marks() const { return marks_; }
    // A file's trouble (the tune's first, as the show names it), else the
    // last note (a picture written, a hint) for kNoteMs; empty: none.
    const std::string& message() const;
    // The line being typed (Prompt.h); empty when none is.
    std::string promptLine() const { return prompt_.isOpen() ? prompt_.line() : std::string(); }
    // Frames drawn so far.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // The tune's place at the time shown.
    SongPlace place() const { return layout_.at(time()); }

    // Moves to `t` (held within the show), playing on or standing still as before.
    void moveTo(std::uint32_t t);
    void setPaused(bool paused);

    static constexpr int kFileCheckMs = 250;
    // How long a note stays on the overlay.
    static constexpr int kNoteMs = 4000;

private:
    void takePresses();
    void act(int key, bool shift);
    bool actOnMove(int key, bool shift, std::uint32_t now);
    void type(int key, bool shift);
    void setLoop(bool on);
    void setSpeed(int quarters);
    void saveMarks();
    bool readAgain(bool everyFile);
    void reloadTune();
    void reloadArchive();
    void note(const std::string& text);
    void writePicture();
    void drawOverlayNow(std::uint32_t t);
    std::uint32_t timeAt(int x) const;

    Demo& demo_;
    bool paused_;
    bool overlay_;
    std::uint32_t held_;  // the time while paused
    struct Press {
        int key;
        bool shift;
    };
    std::vector<Press> pending_;
    bool promptAfterPending_ = false;  // whether a prompt is open once the pending presses are taken
    Prompt prompt_;
    std::uint32_t markerAt_ = 0;  // where the marker being named goes
    bool dirty_ = true;
    bool help_ = false;
    ViewerMarks marks_;
    std::string marksPath_;     // empty: not kept
    std::string marksTrouble_;  // why the marks file is not written
    bool scrubbing_ = false;
    bool playAfterScrub_ = false;
    bool wantPicture_ = false;
    bool following_ = false;  // the next frame follows the last one drawn, as the show plays on
    std::string trouble_[2];  // by ShowFiles::Which: why the file on disk is not shown
    std::string note_;
    std::chrono::steady_clock::time_point noteUntil_{};
    bool noteDrawn_ = false;
    SongLayout layout_;
    ShowFiles files_;
    SceneSet scenes_;
    std::chrono::steady_clock::time_point lastCheck_{};
    double fps_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::uint64_t framesDrawn_ = 0;
};

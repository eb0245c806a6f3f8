// The viewer's keys (the list: README, vrok-view.1), the lines typed on the
// overlay, and the markers file.
#include "tools/view/Viewer.h"

#include "app/MusicPlayer.h"
#include "platform/SongControl.h"
#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"
#include "tools/view/GoTo.h"
#include "tools/view/ViewerTimeline.h"

#include <sys/stat.h>

namespace {

constexpr int kVkComma = 0xBC;         // VK_OEM_COMMA
constexpr int kVkPeriod = 0xBE;        // VK_OEM_PERIOD
constexpr int kVkSlash = 0xBF;         // VK_OEM_2: "?" with Shift
constexpr int kVkOpenBracket = 0xDB;   // VK_OEM_4
constexpr int kVkCloseBracket = 0xDD;  // VK_OEM_6

// A marks file far larger than any a person keeps.
constexpr std::uint64_t kMaxMarksBytes = 1u << 20;

const char* const kLoopHint = "loop: set i before o";

}  // namespace

bool Viewer::keyDown(int virtualKey, bool shift) {
    pending_.push_back({virtualKey, shift});
    // Whether a prompt is open once the presses before this one are taken:
    // G and M open one, Enter and Escape close it.
    if (!promptAfterPending_) {
        if (virtualKey == 'G' || virtualKey == 'M') promptAfterPending_ = true;
        return false;
    }
    if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE) promptAfterPending_ = false;
    return virtualKey == VK_ESCAPE;
}

void Viewer::takePresses() {
    // A reload presents the loading picture, which dispatches the window's
    // messages: presses that come in meanwhile wait for the next frame.
    std::vector<Press> presses;
    presses.swap(pending_);
    for (const Press& press : presses) act(press.key, press.shift);
}

void Viewer::setLoop(bool on) {
    if (on && !(marks_.hasIn && marks_.hasOut && marks_.in + viewer::kShortestLoop <= marks_.out)) {
        note(kLoopHint);
        on = false;
    } else if (note_ == kLoopHint) {
        note_.clear();
    }
    marks_.loop = on;
    setSongLoop(musicModule, marks_.loop, marks_.in, marks_.out);
    dirty_ = true;
}

void Viewer::setSpeed(int quarters) {
    marks_.speed = quarters;
    setSongSpeed(musicModule, marks_.speed);
    dirty_ = true;
}

std::string Viewer::useMarksFile(const std::string& path) {
    marksPath_ = path;
    marksTrouble_.clear();
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return "";  // none yet: written at the first change
    std::vector<unsigned char> bytes;
    std::string problem;
    ViewerMarks read;
    if (!readBoundedFile(path, kMaxMarksBytes, bytes, problem)) {
        marksTrouble_ = problem;
    } else if (!readMarksText(std::string(bytes.begin(), bytes.end()), viewer::kLastFrame, read, problem)) {
        marksTrouble_ = path + ": " + problem;
    } else {
        marks_ = read;
        if (marks_.hasIn && marks_.hasOut && marks_.in > marks_.out) std::swap(marks_.in, marks_.out);
        setSpeed(marks_.speed);
        setLoop(marks_.loop);
        return "";
    }
    note(marksTrouble_ + " (ignored)");
    return marksTrouble_ + " (ignored)";
}

// After every change of the markers, the loop or the speed. A file that
// could not be read is never written over: it may hold what its user wants.
void Viewer::saveMarks() {
    if (marksPath_.empty()) return;
    if (!marksTrouble_.empty()) {
        note(marksPath_ + " not written: " + marksTrouble_);
        return;
    }
    const std::string text = marksText(marks_);
    std::string error;
    if (!writeFileAtomically(marksPath_, text.data(), text.size(), &error)) note(error);
}

// The keys that move the picture; false for any other key.
bool Viewer::actOnMove(int key, bool shift, std::uint32_t now) {
    const SongRows& rows = layout_.rows();
    std::uint32_t to = now;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        to = viewer::seek(now, (key == VK_LEFT ? -1 : 1) * (shift ? 10000 : 1000));
        break;
    case VK_UP:
    case VK_DOWN:
        to = shift ? rows.stepPattern(now, key == VK_DOWN, viewer::kLastFrame)
                   : rows.stepRow(now, key == VK_DOWN, viewer::kLastFrame);
        break;
    case VK_PRIOR:
        to = shift ? viewer::previousCutStart(now) : viewer::previousCut(now);
        break;
    case VK_NEXT:
        to = shift ? viewer::nextCutStart(now) : viewer::nextCut(now);
        break;
    case 'F':
        to = shift ? viewer::previousFlashPeak(now) : viewer::nextFlashPeak(now);
        break;
    case 'N':
        to = shift ? marks_.previous(now) : marks_.next(now);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = viewer::kLastFrame;
        break;
    case kVkComma:
    case kVkPeriod:
        if (!paused_) return true;
        to = viewer::step(now, key == kVkPeriod);
        break;
    default:
        if (key >= '1' && key < '1' + kSceneCount) {
            to = viewer::sceneStart(key - '0');
            break;
        }
        return false;
    }
    moveTo(to);
    return true;
}

// A key while a line is being typed.
void Viewer::type(int key, bool shift) {
    dirty_ = true;
    const Prompt::Kind kind = prompt_.kind();
    if (prompt_.key(key, shift) != Prompt::Result::entered) return;
    const std::string text = prompt_.text();
    prompt_.close();
    if (kind == Prompt::Kind::goTo) {
        std::uint32_t to = 0;
        std::string problem;
        if (viewer::parseGoTo(text, layout_.rows(), viewer::kLastFrame, to, problem))
            moveTo(to);
        else
            note(problem);
        return;
    }
    // Unnamed, a marker is named by its time.
    const std::string name = text.empty() ? viewer::clockText(markerAt_) : text;
    if (!markerNameOk(name)) {
        note("a marker's name has no space at either end");
        return;
    }
    marks_.add(markerAt_, name);
    note("marker " + name + " at " + viewer::clockText(markerAt_));
    saveMarks();
}

void Viewer::act(int key, bool shift) {
    if (prompt_.isOpen()) return type(key, shift);
    const std::uint32_t now = time();
    if (actOnMove(key, shift, now)) return;
    switch (key) {
    case VK_SPACE:
        setPaused(!paused_);
        break;
    case 'G':
        prompt_.open(Prompt::Kind::goTo);
        dirty_ = true;
        break;
    case 'M':
        markerAt_ = now;
        prompt_.open(Prompt::Kind::markerName);
        dirty_ = true;
        break;
    case VK_DELETE:
        if (marks_.remove(now)) {
            note("marker at " + viewer::clockText(now) + " dropped");
            saveMarks();
        }
        break;
    case 'I':
    case 'O':
        (key == 'I' ? marks_.in : marks_.out) = now;
        (key == 'I' ? marks_.hasIn : marks_.hasOut) = true;
        if (marks_.loop) setLoop(true);
        dirty_ = true;
        saveMarks();
        break;
    case 'L':
        setLoop(!marks_.loop);
        saveMarks();
        break;
    case kVkOpenBracket:
    case kVkCloseBracket:
        setSpeed(viewer::nextSpeed(marks_.speed, key == kVkCloseBracket));
        saveMarks();
        break;
    case 'R':
        reload();
        break;
    case 'P':
        wantPicture_ = true;
        break;
    case VK_TAB:
        overlay_ = !overlay_;
        break;
    case kVkSlash:
    case 'H':
    case VK_F1:
        help_ = !help_;
        break;
    default:
        break;
    }
}

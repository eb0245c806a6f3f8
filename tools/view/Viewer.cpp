#include "tools/view/Viewer.h"

#include "app/Demo.h"
#include "app/Flash.h"
#include "app/MusicPlayer.h"
#include "app/Schedule.h"
#include "assets/AssetLoad.h"
#include "assets/Multitexture.h"
#include "assets/ShowFilePaths.h"
#include "display/DemoWindow.h"
#include "display/StartState.h"
#include "platform/GL.h"
#include "platform/SongControl.h"
#include "platform/Sound.h"
#include "scenes/InitState.h"
#include "tools/render/Png.h"
#include "tools/view/Overlay.h"
#include "tools/view/ViewerTimeline.h"

#include <algorithm>

Viewer::Viewer(Demo& demo, std::uint32_t from, bool paused, bool overlay)
    : demo_(demo), paused_(paused), overlay_(overlay), held_(std::min(from, viewer::kLastFrame)) {
    files_.noteShown();
    if (!layout_.load(showFile(kTuneName).c_str(), kMixRate)) trouble_[ShowFiles::kTune] = kMusicProblem;
    setSongSpeed(musicModule, marks_.speed);
    setSongLoop(musicModule, false, 0, 0);
    setSongPosition(musicModule, held_, !paused_);
}

std::uint32_t Viewer::time() const { return paused_ ? held_ : std::min(musicTime(), viewer::kLastFrame); }

void Viewer::moveTo(std::uint32_t t) {
    held_ = std::min(t, viewer::kLastFrame);
    setSongPosition(musicModule, held_, !paused_);
    following_ = false;
    dirty_ = true;
}

void Viewer::setPaused(bool paused) {
    if (paused == paused_) return;
    held_ = time();
    paused_ = paused;
    // Paused, the song is held silent where the picture stands; playing on,
    // it starts from there to the sample.
    setSongPosition(musicModule, held_, !paused_);
    dirty_ = true;
}

namespace {

Viewer* listening = nullptr;
WNDPROC windowsOwn = nullptr;

LRESULT listen(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && listening != nullptr && currentWindow != nullptr &&
        listening->keyDown(static_cast<int>(wParam), currentWindow->keys[VK_SHIFT] != 0))
        return 0;
    return CallWindowProcA(windowsOwn, hwnd, message, wParam, lParam);
}

}  // namespace

void Viewer::listenTo(HWND window) {
    listening = this;
    // A viewer listening before this one passed on to the same procedure.
    const auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listen)));
    if (previous != listen) windowsOwn = previous;
}

Viewer::~Viewer() {
    if (listening == this) listening = nullptr;
}

std::uint32_t Viewer::timeAt(int x) const { return viewer::timeAtColumn(x, demo_.window->width); }

void Viewer::pointerDown(int x, int y) {
    if (!overlay_ || y < timelineTop(demo_.window->height) || y >= demo_.window->height) return;
    scrubbing_ = true;
    playAfterScrub_ = !paused_;
    setPaused(true);
    moveTo(timeAt(x));
}

void Viewer::pointerMove(int x, int) {
    if (scrubbing_ && timeAt(x) != held_) moveTo(timeAt(x));
}

void Viewer::pointerUp(int x, int) {
    if (!scrubbing_) return;
    scrubbing_ = false;
    moveTo(timeAt(x));
    if (playAfterScrub_) setPaused(false);
}

void Viewer::checkFiles() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastCheck_ < std::chrono::milliseconds(kFileCheckMs)) return;
    lastCheck_ = now;
    if (files_.changed()) readAgain(false);
}

bool Viewer::reload() { return readAgain(true); }

bool Viewer::readAgain(bool everyFile) {
    const ShowFiles::Wanted wanted = files_.wanted(everyFile);
    // A file back as it was shown has no trouble any more.
    for (const ShowFiles::Which which : {ShowFiles::kTune, ShowFiles::kArchive})
        if (wanted.looked[which] && !wanted.differs[which]) trouble_[which].clear();
    dirty_ = true;
    if (!wanted.any()) {
        if (everyFile) note("nothing changed on disk");
        return trouble_[ShowFiles::kTune].empty() && trouble_[ShowFiles::kArchive].empty();
    }
    const std::uint32_t now = time();
    // Each file is taken or refused by itself, and only a file that changed
    // is read: a changed tune leaves the scenes as they are.
    if (wanted.differs[ShowFiles::kTune]) reloadTune();
    if (wanted.differs[ShowFiles::kArchive]) reloadArchive();
    moveTo(now);
    return trouble_[ShowFiles::kTune].empty() && trouble_[ShowFiles::kArchive].empty();
}

void Viewer::reloadTune() {
    const std::string path = showFile(kTuneName);
    FMUSIC_MODULE* fresh = FMUSIC_LoadSong(path.c_str());
    if (fresh == nullptr) {
        trouble_[ShowFiles::kTune] = kMusicProblem;
        return;
    }
    const std::uint32_t now = time();
    if (fresh != musicModule) {
        FMUSIC_FreeSong(musicModule);
        musicModule = fresh;
    }
    // Taken in hand held, then given the viewer's speed and loop, then put
    // where the picture stands.
    setSongPosition(musicModule, now, false);
    setSongSpeed(musicModule, marks_.speed);
    setSongLoop(musicModule, marks_.loop, marks_.in, marks_.out);
    setSongPosition(musicModule, now, !paused_);
    if (!layout_.load(path.c_str(), kMixRate)) {
        trouble_[ShowFiles::kTune] = kMusicProblem;
        return;
    }
    trouble_[ShowFiles::kTune].clear();
    files_.taken(ShowFiles::kTune);
}

void Viewer::reloadArchive() {
    std::string member;
    if (!scenes_.rebuild(*demo_.window, member)) {
        trouble_[ShowFiles::kArchive] = assetProblem(member);
        return;
    }
    trouble_[ShowFiles::kArchive].clear();
    files_.taken(ShowFiles::kArchive);
}

void Viewer::adoptScenes(ResourceLedger&& built) { scenes_.adopt(std::move(built)); }

const std::string& Viewer::message() const {
    for (const std::string& trouble : trouble_)
        if (!trouble.empty()) return trouble;
    return note_;
}

void Viewer::note(const std::string& text) {
    note_ = text;
    noteUntil_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kNoteMs);
    dirty_ = true;
}

bool Viewer::wantsFrame() const {
    const bool noteGone = noteDrawn_ && std::chrono::steady_clock::now() >= noteUntil_;
    return !paused_ || dirty_ || !pending_.empty() || scrubbing_ || noteGone;
}

void Viewer::writePicture() {
    const int width = demo_.window->width, height = demo_.window->height;
    if (width <= 0 || height <= 0) return;
    picture::Image image;
    image.width = width;
    image.height = height;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    image.rgb.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<std::size_t>(height - 1 - y) * stride], stride, &image.rgb[y * stride]);
    std::string name = "vrok-" + viewer::clockText(time()) + ".png";
    std::replace(name.begin(), name.end(), ':', '-');
    std::string error;
    note(picture::writePng(name, image, &error) ? "wrote " + name : error);
}

void Viewer::dispatchMessages() {
    MSG msg;
    while (PeekMessageA(&msg, demo_.window->hwnd, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

namespace {

// The state the show's start-up leaves and every scene may find there: a
// scene leaves some of it changed for the next one in the show's order (the
// title's additive blending, the tunnel's depth range and unit 1's texture
// generation), which a frame out of that order must not see; a reload that
// was refused leaves the window's defaults and what the inits it ran set
// (culling off, the clear colour). The viewport and the projection stay:
// they follow the window's size.
void putBackStartState() {
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    glActiveTextureARB(GL_TEXTURE0_ARB);
    setStartState();
    setInitState(true, GL_FRONT_AND_BACK);  // what the last inits leave: culling on
    glDepthRange(0.0, 1.0);
}

}  // namespace

void Viewer::frame() {
    takePresses();
    // The end of the show holds its last frame.
    if (!paused_ && musicTime() >= viewer::kLastFrame) {
        paused_ = true;
        moveTo(viewer::kLastFrame);
    }
    // Every scene draws its frame from the music time alone. The night and
    // the tunnel clear only depth, but their sky and walls cover the whole
    // view, so a frame after a jump back shows nothing of the frame before.
    const std::uint32_t t = time();
    // Paused, or the first frame after a jump or a reload, the frame is the
    // one the show draws first when started at t: it starts from the
    // start-up's state, not from what the frame drawn before left.
    if (paused_ || !following_) putBackStartState();
    following_ = true;
    renderSchedule(t);
    drawFlashes();
    if (wantPicture_) {
        wantPicture_ = false;
        writePicture();
    }

    const auto now = std::chrono::steady_clock::now();
    if (paused_) {
        lastFrame_ = {};
        fps_ = 0;
    } else {
        const double seconds = std::chrono::duration<double>(now - lastFrame_).count();
        if (lastFrame_.time_since_epoch().count() != 0 && seconds > 0)
            fps_ = fps_ == 0 ? 1.0 / seconds : 0.9 * fps_ + 0.1 / seconds;
        lastFrame_ = now;
    }
    if (std::chrono::steady_clock::now() >= noteUntil_) note_.clear();
    noteDrawn_ = !note_.empty();
    if (overlay_) drawOverlayNow(t);
    dirty_ = false;
    ++framesDrawn_;
    // Dispatches the messages that came in (keys for the next frame) and
    // presents this one.
    demo_.window->frame();
}

void Viewer::drawOverlayNow(std::uint32_t t) {
    OverlayInfo info;
    info.width = demo_.window->width;
    info.height = demo_.window->height;
    info.t = t;
    info.scene = viewer::sceneName(t);
    info.place = layout_.at(t);
    info.speed = marks_.speed;
    info.fps = fps_;
    info.paused = paused_;
    info.loop = marks_.loop;
    info.hasIn = marks_.hasIn;
    info.hasOut = marks_.hasOut;
    info.loopIn = marks_.in;
    info.loopOut = marks_.out;
    info.flash = viewer::flashShownAt(t);
    for (const Marker& marker : marks_.markers) info.markers.push_back(marker.ms);
    if (const Marker* marker = marks_.at(t)) info.marker = marker->name;
    info.help = help_;
    info.message = message();
    info.prompt = promptLine();
    drawOverlay(info);
}

// The viewer's core on the headless back end with the show's own content:
// a frame shown paused equals vrok-render's at the same music time, keys
// posted to the window move the picture as the viewer's keys say, and the
// overlay leaves every piece of GL state as it found it.
#include "ViewerFixture.h"

#include "assets/AssetLoad.h"
#include "assets/Multitexture.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "tools/view/Overlay.h"
#include "tools/view/Viewer.h"
#include "tools/view/ViewerTimeline.h"
#include "tests/support/SpecialFiles.h"

#include <unistd.h>

#include <algorithm>

#include <fstream>
#include <iterator>

using namespace viewertest;

namespace {

const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new ShowEnvironment);

// What the next pass will find: every piece of state the show relies on or sets.
std::vector<double> glState() {
    std::vector<double> state;
    const auto integer = [&](GLenum name, int count = 1) {
        GLint values[16] = {};
        glGetIntegerv(name, values);
        state.insert(state.end(), values, values + count);
    };
    const auto real = [&](GLenum name, int count) {
        GLfloat values[16] = {};
        glGetFloatv(name, values);
        state.insert(state.end(), values, values + count);
    };
    integer(GL_ACTIVE_TEXTURE);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (const GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}) {
        glActiveTextureARB(unit);
        for (const GLenum capability : {GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
            state.push_back(glIsEnabled(capability));
        integer(GL_TEXTURE_BINDING_2D);
        GLfloat env[2] = {};
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env[0]);
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, &env[1]);
        state.insert(state.end(), env, env + 2);
        real(GL_CURRENT_TEXTURE_COORDS, 4);
    }
    glActiveTextureARB(static_cast<GLenum>(active));
    for (const GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING, GL_SCISSOR_TEST})
        state.push_back(glIsEnabled(capability));
    integer(GL_BLEND_SRC);
    integer(GL_BLEND_DST);
    integer(GL_DEPTH_WRITEMASK);
    integer(GL_DEPTH_FUNC);
    integer(GL_CULL_FACE_MODE);
    integer(GL_POLYGON_MODE, 2);
    integer(GL_MATRIX_MODE);
    integer(GL_VIEWPORT, 4);
    integer(GL_MODELVIEW_STACK_DEPTH);
    integer(GL_PROJECTION_STACK_DEPTH);
    real(GL_DEPTH_RANGE, 2);
    real(GL_CURRENT_COLOR, 4);
    real(GL_COLOR_CLEAR_VALUE, 4);
    real(GL_MODELVIEW_MATRIX, 16);
    real(GL_PROJECTION_MATRIX, 16);
    return state;
}

TEST(Viewer, APausedFrameIsTheRenderersStillEvenAfterJumpsBack) {
    // Forward, then back into the two scenes that clear only depth.
    Viewer viewer(show->demo(), 100000, true, false);
    for (const std::uint32_t t : {100000u, 75000u, 56500u, 35000u, 3500u, 118000u}) {
        viewer.moveTo(t);
        viewer.frame();
        ASSERT_EQ(viewer.time(), t);
        const picture::Image still = rendered(t);
        const picture::Image shown = readFrame();
        ASSERT_EQ(shown.rgb.size(), still.rgb.size());
        EXPECT_TRUE(shown.rgb == still.rgb) << "the viewer's frame at " << t << " differs from vrok-render --time";
    }
}

// Keys posted to the window as it gets them, with Shift held around them
// when `shift`; two frames: one dispatches, the next acts.
void press(Viewer& viewer, const std::vector<WPARAM>& keys, bool shift = false) {
    const HWND window = show->demo().window->hwnd;
    if (shift) PostMessageA(window, WM_KEYDOWN, VK_SHIFT, 0);
    for (const WPARAM key : keys) PostMessageA(window, WM_KEYDOWN, key, 0);
    if (shift) PostMessageA(window, WM_KEYUP, VK_SHIFT, 0);
    viewer.frame();
    viewer.frame();
}

constexpr WPARAM kColon = 0xBA, kPoint = 0xBE, kComma = 0xBC;

TEST(Viewer, KeysPostedToTheWindowMoveThePicture) {
    Viewer viewer(show->demo(), 52000, true, false);
    viewer.listenTo(show->demo().window->hwnd);
    const HWND window = show->demo().window->hwnd;
    const struct {
        std::vector<WPARAM> keys;
        bool shift;
        std::uint32_t expected;
    } steps[] = {
        {{VK_NEXT}, false, 63683},           {{VK_PRIOR}, false, 51350},    {{VK_PRIOR}, false, 30183},
        {{VK_RIGHT}, false, 31183},          {{VK_LEFT, VK_LEFT}, false, 29183}, {{kPoint, kPoint, kPoint}, false, 29233},
        {{kComma}, false, 29216},            {{VK_HOME}, false, 0},         {{VK_LEFT}, false, 0},
        {{VK_RIGHT}, true, 10000},           {{VK_END}, false, 121999},     {{VK_HOME, VK_NEXT}, false, 7683},
        // The cut itself, the rows and patterns around the candy's cut
        // (order 10 starts at 62999.73 ms, its row 1 at 63124.63, order
        // 9's last row at 62873.74 and its first at 58000.54).
        {{VK_NEXT, VK_NEXT, VK_NEXT}, true, 63000}, {{VK_PRIOR}, true, 50000}, {{VK_NEXT}, true, 63000},
        {{VK_DOWN}, false, 63125},           {{VK_UP}, false, 63000},       {{VK_UP}, false, 62874},
        {{VK_DOWN}, true, 63000},            {{VK_UP}, true, 58001},        {{VK_UP}, false, 57875},
        // Flash peaks: the candy's cut, then the night's own flash.
        {{'F'}, false, 63000},               {{'F'}, true, 50000},          {{'F', 'F'}, true, 30000},
        {{'F'}, false, 40000},
        // A scene's first frame.
        {{'5'}, false, 63000},               {{'7'}, false, 115000},        {{'1'}, false, 0},
        // Typed: a time, a place in the tune, ms; a place the tune does not
        // have, and Escape, go nowhere.
        {{'G', '1', kColon, '0', '3', kPoint, '5', VK_RETURN}, false, 63500},
        {{'G', '1', '0', kColon, '1', VK_RETURN}, false, 63125},
        {{'G', '3', '0', '0', '0', '0', VK_RETURN}, false, 30000},
        {{'G', '9', '9', kColon, '0', VK_RETURN}, false, 30000},
        {{'G', '1', '2', VK_ESCAPE, VK_RIGHT}, false, 31000},
    };
    for (const auto& s : steps) {
        press(viewer, s.keys, s.shift);
        EXPECT_EQ(viewer.time(), s.expected) << "after key " << s.keys.front() << (s.shift ? " with Shift" : "");
    }
    EXPECT_EQ(show->demo().window->quit, 0) << "Escape closed the prompt and did not quit";
    EXPECT_EQ(viewer.place().order, 4) << "at 31000: the night's first order";
    PostMessageA(window, WM_KEYDOWN, VK_TAB, 0);
    PostMessageA(window, WM_KEYDOWN, 0xDB, 0);  // [
    viewer.frame();
    viewer.frame();
    EXPECT_TRUE(viewer.overlay()) << "Tab turns the overlay on";
    EXPECT_EQ(viewer.speed(), 2) << "[ halves the speed";
    // The loop: in, out, on; L before both points are set leaves it off.
    for (const WPARAM key : {WPARAM('L')}) PostMessageA(window, WM_KEYDOWN, key, 0);
    viewer.frame();
    viewer.frame();
    EXPECT_FALSE(viewer.looping());
    for (const WPARAM key : {WPARAM('I'), WPARAM(VK_RIGHT), WPARAM('O'), WPARAM('L'), WPARAM(0xDD), WPARAM(0xDD)})
        PostMessageA(window, WM_KEYDOWN, key, 0);
    viewer.frame();
    viewer.frame();
    EXPECT_TRUE(viewer.looping());
    EXPECT_EQ(viewer.speed(), 8) << "] twice: 2x";
    // Paused, nothing asks for a frame until a key comes.
    EXPECT_FALSE(viewer.wantsFrame());
    PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    viewer.dispatchMessages();
    EXPECT_TRUE(viewer.wantsFrame());
    viewer.frame();
    EXPECT_FALSE(viewer.paused()) << "Space resumes";
    viewer.setPaused(true);
}

// P never waits: a FIFO that nothing reads at the picture's name is
// refused in a note, and the viewer takes the next key.
TEST(Viewer, PWithAFifoAtThePicturesNameSaysSoAndGoesOn) {
    Viewer viewer(show->demo(), 45000, true, false);
    viewer.listenTo(show->demo().window->hwnd);
    const fs::path back = fs::current_path();
    const fs::path folder = fs::path(::testing::TempDir()) / ("viewer-fifo-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::current_path(folder);
    std::string name = "vrok-" + viewer::clockText(viewer.time()) + ".png";
    std::replace(name.begin(), name.end(), ':', '-');
    ASSERT_TRUE(specialfiles::makeFifo(name));
    {
        const specialfiles::HangGuard guard(10, "P over a FIFO");
        press(viewer, {'P'});
    }
    const std::string said = viewer.message();
    press(viewer, {VK_RIGHT});
    fs::current_path(back);
    EXPECT_NE(said.find("no reader"), std::string::npos) << said;
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), name) << "only the FIFO is there";
    EXPECT_EQ(viewer.time(), 46000u) << "the key after P was taken";
    EXPECT_TRUE(fs::is_fifo(folder / name));
    fs::remove_all(folder);
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Viewer, MarkersAreDroppedNamedSteppedAndKeptWithTheLoopAndTheSpeed) {
    TestFolder folder("viewer-marks");
    const fs::path marks = folder.path() / kMarksName;
    {
        Viewer viewer(show->demo(), 63000, true, false);
        EXPECT_EQ(viewer.useMarksFile(marks.string()), "") << "no file yet is no trouble";
        viewer.listenTo(show->demo().window->hwnd);
        press(viewer, {'M', 'C', 'U', 'T', VK_RETURN});
        press(viewer, {VK_RIGHT, 'M', VK_RETURN});  // named by its time
        press(viewer, {'G', '8', '7', '0', '0', '0', VK_RETURN, 'I', 'G', '9', '5', '0', '0', '0', VK_RETURN, 'O', 'L', 0xDB});
        press(viewer, {VK_HOME, 'N'});
        EXPECT_EQ(viewer.time(), 63000u);
        press(viewer, {'N', 'N'});
        EXPECT_EQ(viewer.time(), 64000u) << "held at the last marker";
        press(viewer, {'N'}, true);
        EXPECT_EQ(viewer.time(), 63000u);
        press(viewer, {'M', VK_ESCAPE, VK_END, 'N'}, true);
        EXPECT_EQ(viewer.time(), 64000u) << "Escape drops no marker";
        EXPECT_EQ(show->demo().window->quit, 0);
        EXPECT_TRUE(viewer.looping());
        EXPECT_EQ(viewer.speed(), 2);
    }
    EXPECT_EQ(fileText(marks),
              "# vrok-view: markers (ms name), the loop and the speed\nspeed 0.5x\nin 87000\nout 95000\nloop on\n"
              "63000 cut\n64000 01:04.000\n");
    // Read again at start: the markers, the loop and the speed as they were.
    {
        Viewer viewer(show->demo(), 0, true, false);
        EXPECT_EQ(viewer.useMarksFile(marks.string()), "");
        EXPECT_EQ(viewer.marks().markers.size(), 2u);
        EXPECT_TRUE(viewer.looping());
        EXPECT_EQ(viewer.speed(), 2);
        viewer.listenTo(show->demo().window->hwnd);
        press(viewer, {'N', VK_DELETE});
        EXPECT_EQ(viewer.marks().markers.size(), 1u);
    }
    EXPECT_EQ(fileText(marks).find("63000 cut"), std::string::npos) << "the dropped marker is gone from the file";
    // A damaged file: one line says where, nothing of it is taken, and it is never written over.
    const std::string damaged = "63000 cut\nspeed fast\n";
    {
        std::ofstream out(marks, std::ios::binary | std::ios::trunc);
        out << damaged;
    }
    Viewer viewer(show->demo(), 0, true, false);
    const std::string trouble = viewer.useMarksFile(marks.string());
    EXPECT_EQ(trouble, marks.string() + ": line 2: speed is 0.25x, 0.5x, 1x or 2x (ignored)");
    EXPECT_TRUE(viewer.marks().markers.empty());
    viewer.listenTo(show->demo().window->hwnd);
    press(viewer, {'M', VK_RETURN});
    EXPECT_EQ(fileText(marks), damaged);
    EXPECT_NE(viewer.message().find("not written"), std::string::npos) << viewer.message();
}

TEST(Viewer, TheOverlayLeavesTheStateAsItFoundIt) {
    Viewer viewer(show->demo(), 0, true, false);
    // After scenes that leave different state: the tunnel's depth range and
    // texture generation, a flash's, the candy's blend function.
    for (const std::uint32_t t : {3500u, 40000u, 56500u, 75000u, 96333u, 118000u}) {
        viewer.moveTo(t);
        viewer.frame();
        const std::vector<double> before = glState();
        const picture::Image plain = readFrame();
        OverlayInfo info;
        info.width = kWidth;
        info.height = kHeight;
        info.t = t;
        info.scene = "night";
        info.fps = 60;
        info.paused = true;
        drawOverlay(info);
        EXPECT_EQ(glState(), before) << "at " << t;
        EXPECT_FALSE(readFrame().rgb == plain.rgb) << "the overlay drew nothing at " << t;
    }
}

TEST(Viewer, APressOnTheTimelineGoesThereAndADragScrubs) {
    Viewer viewer(show->demo(), 3000, true, true);
    const int bottom = kHeight - 5;
    viewer.pointerDown(kWidth / 2, 10);  // above the timeline: nothing
    EXPECT_EQ(viewer.time(), 3000u);
    viewer.pointerDown(kWidth / 2, bottom);
    EXPECT_EQ(viewer.time(), 61000u);
    viewer.pointerMove(kWidth / 4, bottom);
    EXPECT_EQ(viewer.time(), 30500u);
    EXPECT_TRUE(viewer.paused()) << "held while scrubbing";
    viewer.pointerUp(kWidth / 4 + 1, bottom);
    EXPECT_EQ(viewer.time(), 31110u);
    EXPECT_TRUE(viewer.paused()) << "paused before, paused after";
    viewer.setPaused(false);
    viewer.pointerDown(0, bottom);
    EXPECT_TRUE(viewer.paused());
    viewer.pointerUp(0, bottom);
    EXPECT_FALSE(viewer.paused()) << "playing before, playing on after the release";
    viewer.setPaused(true);
}

TEST(Viewer, AReloadShowsAChangedPictureKeepsTheOldContentForADamagedFileAndMatchesTheRenderer) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("viewer-reload-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path archive = folder / kArchiveName;
    writeArchive(archive, nullptr);
    setAssetArchive(archive.c_str());
    const std::uint32_t t = 3500;  // the title scene: its picture fills the frame
    Viewer viewer(show->demo(), t, true, false);
    viewer.frame();
    const picture::Image before = readFrame();
    EXPECT_FALSE(viewer.wantsFrame()) << "paused, nothing new";

    writeArchive(archive, "texture_titre.raw");
    EXPECT_TRUE(viewer.reload()) << viewer.message();
    EXPECT_TRUE(viewer.wantsFrame()) << "a reload draws again";
    viewer.frame();
    const picture::Image changed = readFrame();
    EXPECT_FALSE(changed.rgb == before.rgb) << "the changed picture shows at once";

    // A damaged archive: the show's message, and every scene draws as it
    // did, the title as well as the night, the tunnel and the candy.
    const std::uint32_t kept[] = {35000, 56500, 75000};
    std::vector<picture::Image> keptBefore;
    for (const std::uint32_t at : kept) {
        viewer.moveTo(at);
        viewer.frame();
        keptBefore.push_back(readFrame());
    }
    viewer.moveTo(t);
    viewer.frame();
    {
        std::ofstream damaged(archive, std::ios::binary | std::ios::trunc);
        damaged << "Rar!\x1a\x07 this is no archive";
    }
    EXPECT_FALSE(viewer.reload());
    EXPECT_EQ(viewer.message().rfind("missing or damaged: ", 0), 0u) << viewer.message();
    viewer.frame();
    EXPECT_TRUE(readFrame().rgb == changed.rgb) << "the old content stays";
    for (std::size_t i = 0; i < std::size(kept); ++i) {
        viewer.moveTo(kept[i]);
        viewer.frame();
        EXPECT_TRUE(readFrame().rgb == keptBefore[i].rgb) << "the old content stays at " << kept[i];
    }

    // The archive as it was: the frame is the renderer's again, in every
    // scene, each one drawn after the title's (which leaves additive
    // blending on for the flash over its cut to turn off).
    writeArchive(archive, nullptr);
    EXPECT_TRUE(viewer.reload()) << viewer.message();
    EXPECT_TRUE(viewer.message().empty());
    for (const std::uint32_t at : {t, 20000u, 35000u, 56500u, 75000u, 96333u, 118000u}) {
        viewer.moveTo(t);
        viewer.frame();
        viewer.moveTo(at);
        viewer.frame();
        const picture::Image still = rendered(at);
        EXPECT_TRUE(readFrame().rgb == still.rgb) << "after a reload, the frame at " << at << " differs from vrok-render --time";
    }
    setAssetArchive(nullptr);
    fs::remove_all(folder);
}

}  // namespace

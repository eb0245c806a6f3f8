// Construction paths, the default GL state, the frame pump and its clock.
#include "DisplayFixture.h"

#include "platform/GL.h"
#include "tests/support/ParamName.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Doubles as the window class name, so one test can register it to see whether the window took it.
constexpr const char* kTitle = "Vrok Demosystem";

using DemoWindowTest = DisplayTest;

// Construction that ends with the defaults: no dialog asked for, or a
// dialog that cannot be shown (no script: DialogBoxParamA gives -1).
class DefaultConstruction : public DisplayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DefaultConstruction, GivesAVisibleWindowedContextAt640x480) {
    // The clock is set before construction because the constructor's own frame reads it into
    // frameClock.
    headless::setClock(7000);
    DemoWindow window(kTitle, GetParam(), 1);

    EXPECT_EQ(currentWindow, &window);
    EXPECT_EQ(window.quit, 0);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 480);
    EXPECT_EQ(window.bitsPerPixel, 0u);
    EXPECT_EQ(window.fullscreen, 0);
    EXPECT_EQ(window.screenshots, 1u);
    ASSERT_NE(window.hwnd, nullptr);
    EXPECT_TRUE(window.hwnd->visible);
    EXPECT_EQ(window.hwnd->style, WS_POPUP);
    EXPECT_EQ(window.hwnd->exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(window.hwnd->x, 0);
    EXPECT_EQ(window.hwnd->y, 0);
    EXPECT_EQ(window.hwnd->width, 640);
    EXPECT_EQ(window.hwnd->height, 480);
    EXPECT_EQ(window.hwnd->className, kTitle);
    EXPECT_EQ(window.hwnd->title, kTitle);
    EXPECT_EQ(window.windowClass.style, CS_OWNDC | CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(window.windowClass.lpfnWndProc, &windowProc);
    EXPECT_STREQ(window.windowClass.lpszClassName, kTitle);
    EXPECT_NE(window.hdc, nullptr);
    EXPECT_NE(window.hglrc, nullptr);

    // The desktop's depth is left alone: the one mode call restores the registry mode.
    EXPECT_EQ(headless::displayModeChanges(), 1);
    EXPECT_EQ(headless::lastDisplayMode().dmSize, 0);
    // The count goes up for each show and down for each hide, as ShowCursor's does: 1 here, -1 in
    // the fullscreen test.
    EXPECT_EQ(headless::cursorCount(), 1);
    EXPECT_EQ(headless::swapCount(), 1);  // the first frame had no context to present
    EXPECT_EQ(window.frameTime, 0.0);
    EXPECT_EQ(window.frameClock, 7000);
    EXPECT_TRUE(headless::messageBoxes().empty());

    const PIXELFORMATDESCRIPTOR& request = headless::lastPixelFormat();
    PIXELFORMATDESCRIPTOR expected;
    // The memcmp below covers the entire record, so the fields not set here must be zero in the
    // request too.
    std::memset(&expected, 0, sizeof expected);
    expected.nSize = 40;
    expected.nVersion = 1;
    expected.dwFlags = 0x25;
    expected.iPixelType = PFD_TYPE_RGBA;
    expected.cColorBits = 32;
    expected.cDepthBits = 32;
    expected.cStencilBits = 8;
    EXPECT_EQ(std::memcmp(&request, &expected, sizeof expected), 0);

    // The 0xAB filler makes pixels that were never read fail the comparison. A row is 640 * 3 =
    // 1920 bytes, a multiple of GL's default pack alignment of 4, so rows carry no padding and the
    // buffer fits exactly.
    std::vector<unsigned char> pixels(640 * 480 * 3, 0xAB);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(std::vector<unsigned char>(pixels.size(), 0), pixels) << "buffers cleared to black";
}

INSTANTIATE_TEST_SUITE_P(DialogOffOrUnavailable, DefaultConstruction, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "DialogUnavailable" : "NoDialog");
                         });

TEST_F(DemoWindowTest, DefaultStateMatchesTheShowsExpectations) {
    DemoWindow window(kTitle, false, 0);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 480);
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ(scissor[2], 640);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    // GL keeps the blend factors apart from the enable flag, so they are already in place when
    // GL_BLEND is turned on.
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);

    // 90 degrees, 4:3, near 0.5, far -80 (negative on purpose).
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // For a vertical angle of 90 degrees cot(45) is 1, giving [5], and dividing by 4 / 3 gives [0]
    // = 0.75. The depth terms are (far + near) / (near - far) = -79.5 / 80.5 and 2 * far * near /
    // (near - far) = -80 / 80.5, so a positive far would change both.
    EXPECT_NEAR(projection[0], 0.75, 1e-6);
    EXPECT_NEAR(projection[5], 1.0, 1e-6);
    EXPECT_NEAR(projection[10], -79.5 / 80.5, 1e-6);
    EXPECT_NEAR(projection[14], -80.0 / 80.5, 1e-6);
    EXPECT_EQ(projection[11], -1.0);
}

// One way for context setup to fail: pixelFormat picks the call that is made to fail, true for
// setting the pixel format and false for creating the context, and text is what the error box must
// say.
struct ContextFailure {
    bool pixelFormat;
    const char* text;
};

// googletest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it failures print the raw bytes.
void PrintTo(const ContextFailure& failure, std::ostream* out) { *out << failure.text; }

class FailedContext : public DisplayTest, public ::testing::WithParamInterface<ContextFailure> {};

TEST_P(FailedContext, ShowsTheErrorBoxAndQuits) {
    headless::failSetPixelFormat(GetParam().pixelFormat);
    headless::failCreateContext(!GetParam().pixelFormat);
    {
        // The inner block ends the window's life before the last check, which is about its
        // destructor.
        DemoWindow window(kTitle, false, 1);
        EXPECT_EQ(window.quit, 1);
        ASSERT_EQ(headless::messageBoxes().size(), 1u);
        const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
        EXPECT_EQ(box.owner, window.hwnd);
        EXPECT_EQ(box.text, GetParam().text);
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.type, MB_ICONERROR);
        EXPECT_EQ(window.hglrc, nullptr);
        EXPECT_FALSE(window.hwnd->visible);
        EXPECT_EQ(headless::cursorCount(), 0);
        MSG msg;
        // WM_QUIT belongs to no window, so the peek uses a null window; PM_NOREMOVE leaves it in
        // the queue.
        EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, WM_QUIT);
    }
    EXPECT_EQ(headless::cursorCount(), 1) << "the destructor shows the cursor";
}

INSTANTIATE_TEST_SUITE_P(PixelFormatOrContext, FailedContext,
                         ::testing::Values(ContextFailure{true, "pixelformat"},
                                           ContextFailure{false, "rendering context"}),
                         [](const ::testing::TestParamInfo<ContextFailure>& info) {
                             return paramName(info.param.text);
                         });

TEST_F(DemoWindowTest, LeavingTheDialogMakesNoWindowAndTheDestructorRestoresTheMode) {
    // The script must be in place before the constructor runs, since that is where the dialog is
    // shown.
    scriptDialog({IDCANCEL});
    {
        DemoWindow window(kTitle, true, 1);
        EXPECT_EQ(window.quit, 1);
        EXPECT_EQ(window.hwnd, nullptr);
        EXPECT_EQ(window.fullscreen, 1);  // as the dialog left it
        EXPECT_EQ(windowcore::activeWindow(), nullptr);
        EXPECT_EQ(headless::displayModeChanges(), 0);
        WNDCLASSA probe{};
        probe.lpszClassName = kTitle;
        // RegisterClassA returns 0 for a name already taken, so success here shows the constructor
        // stopped before registering.
        EXPECT_NE(RegisterClassA(&probe), 0) << "no class was registered";
    }
    EXPECT_EQ(headless::displayModeChanges(), 1);
    EXPECT_EQ(headless::lastDisplayMode().dmSize, 0);
    EXPECT_EQ(headless::cursorCount(), 1);
}

TEST_F(DemoWindowTest, FullscreenFromTheDialogEntersTheModeAndLeavesItAtTheEnd) {
    scriptDialog({IDOK});
    {
        DemoWindow window(kTitle, true, 1);
        EXPECT_EQ(window.quit, 0);
        EXPECT_EQ(window.fullscreen, 1);
        const DEVMODEA& mode = headless::lastDisplayMode();
        EXPECT_EQ(mode.dmSize, kDisplayModeSize);
        EXPECT_EQ(mode.dmFields, 0x1C0000u);
        EXPECT_EQ(mode.dmPelsWidth, 640u);
        EXPECT_EQ(mode.dmPelsHeight, 480u);
        EXPECT_EQ(mode.dmBitsPerPel, 32u);
        EXPECT_EQ(mode.dmDisplayFrequency, 0u);
        EXPECT_EQ(headless::cursorCount(), -1) << "hidden in fullscreen";
    }
    EXPECT_EQ(headless::lastDisplayMode().dmSize, 0);
    EXPECT_EQ(headless::cursorCount(), 0);
}

TEST_F(DemoWindowTest, DisplayModeRecordCarriesTheDepthOnlyWhenOneIsAsked) {
    DemoWindow window(kTitle, false, 0);
    const struct {
        std::uint32_t bits;
        DWORD fields;
    } cases[] = {{0, 0x180000}, {16, 0x1C0000}, {32, 0x1C0000}};
    for (const auto& c : cases) {
        window.bitsPerPixel = c.bits;
        window.width = 800;
        window.height = 600;
        window.enterDisplayMode();
        // The two masks differ only by 0x40000, set when the depth is not 0.
        EXPECT_EQ(displayMode.dmFields, c.fields) << c.bits;
        EXPECT_EQ(displayMode.dmBitsPerPel, c.bits);
        EXPECT_EQ(displayMode.dmPelsWidth, 800u);
        EXPECT_EQ(displayMode.dmSize, 148);
        EXPECT_EQ(std::memcmp(&headless::lastDisplayMode(), &displayMode, sizeof displayMode), 0);
    }
}

TEST_F(DemoWindowTest, FrameTimeIsTheElapsedClockInSeconds) {
    headless::setClock(5000);
    DemoWindow window(kTitle, false, 0);
    EXPECT_EQ(window.frameTime, 0.0);
    // Each expected time is the difference from the step before: 5016 - 5000 = 16, then 3, then 0
    // for an unchanged clock. They are written as products because EXPECT_EQ compares doubles
    // exactly, and a rounded literal could differ in the last bit.
    const struct {
        std::uint32_t clock;
        double seconds;
    } steps[] = {{5016, 16 * 0.001}, {5019, 3 * 0.001}, {5019, 0.0}, {6019, 1000 * 0.001}};
    for (const auto& step : steps) {
        headless::setClock(step.clock);
        window.frame();
        EXPECT_EQ(window.frameTime, step.seconds) << step.clock;
        EXPECT_EQ(window.frameClock, static_cast<std::int32_t>(step.clock));
        EXPECT_EQ(lastClock, step.clock);
    }
    // The difference is taken as an unsigned 32-bit count across the wrap.
    lastClock = 0xFFFFFFF0u;
    headless::setClock(0x10);
    window.frame();
    EXPECT_EQ(window.frameTime, 32 * 0.001);
}

TEST_F(DemoWindowTest, FrameThatMeetsTheQuitMessageIsNeitherPresentedNorTimed) {
    headless::setClock(100);
    DemoWindow window(kTitle, false, 0);
    const int swaps = headless::swapCount();
    PostMessageA(window.hwnd, WM_KEYDOWN, 'A', 1);
    // The headless queue keeps the quit message in posting order. Real Windows hands out WM_QUIT
    // only once the other posted messages are gone, so there B would be dispatched too.
    PostQuitMessage(0);
    PostMessageA(window.hwnd, WM_KEYDOWN, 'B', 1);
    headless::setClock(200);
    window.frame();
    EXPECT_EQ(window.keys[int{'A'}], 1) << "messages before the quit message are dispatched";
    EXPECT_EQ(window.keys[int{'B'}], 0) << "the pump stops at the quit message";
    EXPECT_EQ(headless::swapCount(), swaps);
    // The clock moved on to 200, yet both records keep the time of construction.
    EXPECT_EQ(window.frameClock, 100);
    EXPECT_EQ(lastClock, 100u);
}

TEST_F(DemoWindowTest, ButtonsPressedBetweenFramesAreSampledOnce) {
    DemoWindow window(kTitle, false, 0);
    const struct {
        int vk;
        std::int32_t DemoWindow::*now;
        std::int32_t DemoWindow::*previous;
    } buttons[] = {{VK_LBUTTON, &DemoWindow::mouseLeft, &DemoWindow::prevMouseLeft},
                   {VK_MBUTTON, &DemoWindow::mouseMiddle, &DemoWindow::prevMouseMiddle},
                   {VK_RBUTTON, &DemoWindow::mouseRight, &DemoWindow::prevMouseRight}};
    for (const auto& button : buttons) {
        // Pressed and released before the frame looks: the press must still be reported, for one
        // frame.
        headless::pressButton(button.vk);
        headless::releaseButton(button.vk);
        window.frame();
        EXPECT_EQ(window.*button.now, 1) << button.vk;
        EXPECT_EQ(window.*button.previous, 0);
        window.frame();
        EXPECT_EQ(window.*button.now, 0);
        EXPECT_EQ(window.*button.previous, 1);
        headless::pressButton(button.vk);
        // Two frames in a row, so that the second reading can come only from the button still
        // being down.
        window.frame();
        window.frame();
        EXPECT_EQ(window.*button.now, 1) << "held down";
        headless::releaseButton(button.vk);
    }
}

TEST_F(DemoWindowTest, WheelFlagsHoldForTheFrameOfTheirMessage) {
    DemoWindow window(kTitle, false, 0);
    // The wheel delta sits in the high word of wParam. The WORD cast below turns -120 into 0xFF88,
    // so no sign bits spill above it when shifted.
    PostMessageA(window.hwnd, WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
    PostMessageA(window.hwnd, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(-120)) << 16, 0);
    window.frame();
    // Opposite turns within one frame do not cancel: each sets its own flag.
    EXPECT_EQ(window.wheelUp, 1);
    EXPECT_EQ(window.wheelDown, 1);
    window.frame();
    EXPECT_EQ(window.wheelUp, 0);
    EXPECT_EQ(window.wheelDown, 0);
}

}  // namespace

// handleMessage: keys, closing, the wheel, screen-saver requests, the
// fullscreen toggle and raw screenshots.
#include "DisplayFixture.h"

#include "platform/GL.h"
#include "tests/support/SpecialFiles.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Screenshot files are named after the window title, so the names expected further down, such as
// "Vrok Demosystem00.raw", change with this string.
constexpr const char* kTitle = "Vrok Demosystem";

class WindowMessages : public DisplayTest {
protected:
    // The base set-up has to run first: it resets the headless back end and enters the scratch
    // folder before the window exists.
    void SetUp() override {
        DisplayTest::SetUp();
        window = new DemoWindow(kTitle, false, 1);
        ASSERT_EQ(window->quit, 0);
    }
    // The window goes before the base resets the back end. Some tests have destroyed its hwnd by
    // then, so the destructor must cope with that.
    void TearDown() override {
        delete window;
        DisplayTest::TearDown();
    }

    // Calls the handler directly, past the queue, so the result is the handler's own. Whatever the
    // handler posts stays queued for quitMessages.
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        return window->handleMessage(window->hwnd, message, wParam, lParam);
    }

    // Empties the whole queue, other messages included, so a second call counts from zero.
    // PeekMessageA is used because GetMessageA returns 0 on WM_QUIT and would end the loop at the
    // first one.
    static int quitMessages() {
        int count = 0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) count += msg.message == WM_QUIT ? 1 : 0;
        return count;
    }

    // The name is relative to the scratch folder. A file that cannot be opened gives an empty
    // vector, so callers check the size before they index.
    static std::vector<unsigned char> readFile(const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    DemoWindow* window = nullptr;
};

TEST_F(WindowMessages, KeysFollowDownAndUpButSystemKeysDoNot) {
    const struct {
        UINT message;
        WPARAM key;
        std::int32_t entry;
    } steps[] = {{WM_KEYDOWN, 'A', 1},      {WM_KEYUP, 'A', 0},     {WM_KEYDOWN, VK_LEFT, 1}, {WM_KEYDOWN, VK_LEFT, 1},
                 {WM_SYSKEYUP, VK_LEFT, 1}, {WM_KEYUP, VK_LEFT, 0}, {WM_SYSKEYDOWN, 'X', 0},  {WM_KEYDOWN, 255, 1}};
    // The steps share one key table, so their order matters: VK_LEFT stays 1 through a repeated
    // press and a WM_SYSKEYUP, and only WM_KEYUP clears it.
    for (const auto& step : steps) {
        EXPECT_EQ(send(step.message, step.key), 0);
        EXPECT_EQ(window->keys[step.key], step.entry) << step.message << " " << step.key;
    }
    EXPECT_EQ(send(WM_KEYDOWN, 256), 0) << "a code beyond the table is ignored";
    EXPECT_EQ(window->quit, 0);
    EXPECT_EQ(quitMessages(), 0);
}

TEST_F(WindowMessages, EscapeSetsQuitWithoutTheQuitMessage) {
    send(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(window->quit, 1);
    EXPECT_EQ(window->keys[VK_ESCAPE], 1);
    EXPECT_EQ(quitMessages(), 0);
}

TEST_F(WindowMessages, ClosingDestroysTheWindowAndPostsQuitTwice) {
    // Posted and dispatched rather than sent, so the message takes the route through the window
    // procedure to the DemoWindow.
    PostMessageA(window->hwnd, WM_CLOSE, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, window->hwnd, 0, 0));
    DispatchMessageA(&msg);
    EXPECT_EQ(window->quit, 1);
    EXPECT_TRUE(window->hwnd->destroyed);
    EXPECT_EQ(quitMessages(), 2) << "WM_CLOSE and the WM_DESTROY it causes";
}

TEST_F(WindowMessages, AltF4ClosesThroughDefaultProcessing) {
    // VK_F1 + 3 is VK_F4, and bit 29 of lParam says that Alt is held.
    send(WM_SYSKEYDOWN, VK_F1 + 3, 1 << 29);
    EXPECT_EQ(window->quit, 1);
    EXPECT_TRUE(window->hwnd->destroyed);
}

TEST_F(WindowMessages, ScreenSaverAndMonitorPowerAreRefusedButOtherCommandsAreNot) {
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_SCREENSAVE), 0);
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_MONITORPOWER, 2), 0);
    EXPECT_EQ(window->quit, 0);
    EXPECT_FALSE(window->hwnd->destroyed);
    // The counterpart to the two refusals: a handler that swallowed every WM_SYSCOMMAND would pass
    // the checks above but fail here.
    send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(window->quit, 1) << "SC_CLOSE reaches the default processing";
}

TEST_F(WindowMessages, WheelDeltaSignPicksTheFlag) {
    const struct {
        std::int16_t delta;
        WORD keysDown;
        std::int32_t up, down;
    } cases[] = {{120, 0, 1, 0},    {-120, 0, 0, 1},   {0, 0, 0, 0},         {0, 0x0001, 0, 0},
                 {1, 0x0008, 1, 0}, {-32768, 0, 0, 1}, {32767, 0x0010, 1, 0}};
    for (const auto& c : cases) {
        // Cleared for each case, since a flag left by the one before would be taken for this
        // one's.
        window->wheelUp = window->wheelDown = 0;
        // The delta is the signed high word, the keys held are the low word. Going through WORD
        // stops sign extension: -120 becomes 0xFF88 and then 0xFF880000, with no bits set above
        // those 32.
        const WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(c.delta)) << 16) | c.keysDown;
        EXPECT_EQ(send(WM_MOUSEWHEEL, wParam), 0);
        EXPECT_EQ(window->wheelUp, c.up) << c.delta;
        EXPECT_EQ(window->wheelDown, c.down) << c.delta;
    }
}

TEST_F(WindowMessages, AltEnterTogglesTheModeAndKeepsTheContextsObjects) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A generated name becomes a texture only when first bound; without this glIsTexture would be
    // false even before a toggle.
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char red[3] = {255, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, red);
    const GLuint list = glGenLists(1);
    // GL_COMPILE records the clear colour without setting it, so blue can appear below only if the
    // list itself survived and ran.
    glNewList(list, GL_COMPILE);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glEndList();

    send(WM_SYSKEYDOWN, VK_RETURN, 0);
    send(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(window->fullscreen, 0) << "neither a zero lParam nor a plain Enter toggles";
    const struct {
        std::int32_t fullscreen;
        WORD modeSize;
    } toggles[] = {{1, kDisplayModeSize}, {0, 0}};
    // The second toggle starts from the state the first one left: in to fullscreen, then back to a
    // window with a recorded mode size of 0.
    for (const auto& toggle : toggles) {
        send(WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
        EXPECT_EQ(window->fullscreen, toggle.fullscreen);
        EXPECT_EQ(headless::lastDisplayMode().dmSize, toggle.modeSize);
        EXPECT_EQ(window->hwnd->x, 0);
        EXPECT_EQ(window->hwnd->width, 640);
        EXPECT_TRUE(window->hwnd->visible);
        EXPECT_TRUE(glIsTexture(texture));
        EXPECT_TRUE(glIsList(list));
    }
    EXPECT_EQ(headless::lastDisplayMode().dmSize, 0);
    EXPECT_EQ(headless::cursorCount(), 1) << "the toggle leaves the cursor alone";

    glCallList(list);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[3] = {};
    glReadPixels(10, 10, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[2], 255) << "the display list still runs";
}

// Four quadrants: bottom-left red, bottom-right green, top-left blue, top-right white.
void drawQuadrants(int width, int height) {
    glEnable(GL_SCISSOR_TEST);
    const struct {
        int x, y;
        float r, g, b;
    } quadrants[] = {{0, 0, 1, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 1, 1, 1}};
    for (const auto& q : quadrants) {
        // glClear respects the scissor box, so each clear paints one quarter. At 640 by 480, x = 1
        // and y = 0 gives the box at (320, 0), 320 by 240, with the origin at the bottom left.
        glScissor(q.x * width / 2, q.y * height / 2, width / 2, height / 2);
        glClearColor(q.r, q.g, q.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Left on, the test would clip later clears to the last quadrant.
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(WindowMessages, SpaceInAFrameRecordsThePictureAboutToBePresented) {
    drawQuadrants(640, 480);
    // Queued, not sent: frame() has to handle the keys while the drawn picture can still be read.
    // The repeat, marked by bit 30, takes a picture too, hence a count of 2.
    PostMessageA(window->hwnd, WM_KEYDOWN, VK_SPACE, 1);
    PostMessageA(window->hwnd, WM_KEYDOWN, VK_SPACE, 1 | (1 << 30));  // a key repeat
    window->frame();
    EXPECT_EQ(screenshotCount, 2);
    EXPECT_EQ(window->keys[VK_SPACE], 1);

    for (const char* name : {"Vrok Demosystem00.raw", "Vrok Demosystem01.raw"}) {
        const std::vector<unsigned char> bytes = readFile(name);
        // 640 * 480 * 3 bytes: RGB with no header and no row padding.
        ASSERT_EQ(bytes.size(), 921600u) << name;
        const std::size_t row = 640 * 3;
        const std::vector<unsigned char> bottomLeft(bytes.begin(), bytes.begin() + 3);
        const std::vector<unsigned char> bottomRight(bytes.begin() + row - 3, bytes.begin() + row);
        // Rows run from the bottom up, so the top row is the last 1920 bytes of the file.
        const std::vector<unsigned char> topLeft(bytes.end() - row, bytes.end() - row + 3);
        const std::vector<unsigned char> topRight(bytes.end() - 3, bytes.end());
        EXPECT_EQ(bottomLeft, (std::vector<unsigned char>{255, 0, 0}));
        EXPECT_EQ(bottomRight, (std::vector<unsigned char>{0, 255, 0}));
        EXPECT_EQ(topLeft, (std::vector<unsigned char>{0, 0, 255}));
        EXPECT_EQ(topRight, (std::vector<unsigned char>{255, 255, 255}));
    }
}

TEST_F(WindowMessages, ScreenshotNamesGrowToThreeDigits) {
    const struct {
        std::int32_t count;
        const char* name;
    } cases[] = {{0, "Vrok Demosystem00.raw"},
                 {9, "Vrok Demosystem09.raw"},
                 {99, "Vrok Demosystem99.raw"},
                 {100, "Vrok Demosystem100.raw"}};
    for (const auto& c : cases) {
        // Setting the counter reaches the step from two digits to three without taking a hundred
        // pictures.
        screenshotCount = c.count;
        send(WM_KEYDOWN, VK_SPACE);
        EXPECT_EQ(screenshotCount, c.count + 1);
        EXPECT_EQ(readFile(c.name).size(), 921600u) << c.name;
    }
}

TEST_F(WindowMessages, SpaceWithScreenshotsOffOnlySetsTheKey) {
    window->screenshots = 0;
    send(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(window->keys[VK_SPACE], 1);
    EXPECT_EQ(screenshotCount, 0);
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
}

TEST_F(WindowMessages, ScreenshotThatCannotBeWrittenLeavesNoTrace) {
    // The title is the start of the path, so a missing folder makes opening the file fail. The
    // counter must then stay put.
    window->title = "no such folder/shot";
    send(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(screenshotCount, 0);
    EXPECT_TRUE(std::filesystem::is_empty(scratch));

    // A FIFO that nobody reads, or a link, at the name: nothing waits and
    // nothing is written through.
    window->title = kTitle;
    const std::string name = std::string(kTitle) + "00.raw";
    const std::string other = "other.raw";
    std::ofstream(other) << "kept";
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link");
        ASSERT_TRUE(fifo ? specialfiles::makeFifo(name) : symlink(other.c_str(), name.c_str()) == 0);
        {
            // Opening a FIFO for writing normally blocks until a reader comes; the guard keeps
            // such a wait from stalling the run.
            const specialfiles::HangGuard guard(10, "a screenshot over a FIFO");
            send(WM_KEYDOWN, VK_SPACE);
            send(WM_KEYUP, VK_SPACE);
        }
        EXPECT_EQ(screenshotCount, 0);
        // symlink_status looks at the name itself; status would follow the link and report a
        // regular file.
        EXPECT_EQ(std::filesystem::symlink_status(name).type(),
                  fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::symlink);
        // Frees the name for the next round, as symlink fails on one that exists. For a link this
        // removes only the link, not its target.
        std::filesystem::remove(name);
    }
    EXPECT_EQ(readFile(other.c_str()), (std::vector<unsigned char>{'k', 'e', 'p', 't'}));
    std::filesystem::remove(other);

    window->title = kTitle;
    // A picture with no width must leave neither a file nor a higher count.
    window->width = 0;
    send(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(screenshotCount, 0);
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
    window->width = 640;
}

}  // namespace

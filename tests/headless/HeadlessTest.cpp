// The headless back end itself: the GL context draws and reads back, the
// queue delivers posted and quit messages, the injected failures hold.
#include "platform/GL.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The tests make the Win32, WGL and GL calls a windowed program would make and check the results
// the headless back end gives. Windows come from makeWindow, whose procedure notes each message in
// these globals before passing it to default processing. The fixture calls headless::reset()
// before and after each test, because the back end's state is shared by the process.
int messagesSeen = 0;
UINT lastMessage = 0;

LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++messagesSeen;
    // Noted before default processing, which may send further messages into this same procedure;
    // the latest of them is then what stays.
    lastMessage = message;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A popup window has no frame, so its client area is the full width and height asked for.
HWND makeWindow(int width, int height) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = recordingProc;
    windowClass.lpszClassName = "test";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "test", "test", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        headless::reset();
        messagesSeen = 0;
    }
    void TearDown() override { headless::reset(); }
};

TEST_F(Headless, WindowContextDrawsIntoAFramebufferOfTheWindowSize) {
    HWND hwnd = makeWindow(64, 48);
    ASSERT_NE(hwnd, nullptr);
    HDC hdc = GetDC(hwnd);
    PIXELFORMATDESCRIPTOR request{};
    // The order is fixed: a pixel format first, then a context for that device context, then
    // making it current; GL calls count only after that.
    ASSERT_TRUE(SetPixelFormat(hdc, ChoosePixelFormat(hdc, &request), &request));
    HGLRC context = wglCreateContext(hdc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(hdc, context));

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glClearColor(1, 0.5f, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(SwapBuffers(hdc));
    unsigned char pixel[4] = {};
    // (63, 47) is the last pixel of a 64x48 window, so a smaller framebuffer would fail here. It
    // is read after the swap, so the picture must still be there.
    glReadPixels(63, 47, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    // 0.5 * 255 is 127.5, which may round either way.
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);

    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    EXPECT_NE(std::strstr(extensions, "GL_ARB_multitexture"), nullptr);
    EXPECT_NE(std::strstr(extensions, "GL_ARB_texture_env_combine"), nullptr);
    EXPECT_NE(wglGetProcAddress("glActiveTextureARB"), nullptr);

    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    // The same lookup that worked above must fail now, as extension functions belong to a current
    // context.
    EXPECT_EQ(wglGetProcAddress("glActiveTextureARB"), nullptr);
    EXPECT_TRUE(wglDeleteContext(context));
}

TEST_F(Headless, InjectedFailures) {
    HWND hwnd = makeWindow(32, 32);
    HDC hdc = GetDC(hwnd);
    PIXELFORMATDESCRIPTOR request{};
    headless::failSetPixelFormat(true);
    EXPECT_FALSE(SetPixelFormat(hdc, ChoosePixelFormat(hdc, &request), &request));
    headless::failCreateContext(true);
    EXPECT_EQ(wglCreateContext(hdc), nullptr);
}

TEST_F(Headless, QueueDeliversPostedMessagesAndTheQuitMessage) {
    HWND hwnd = makeWindow(32, 32);
    PostMessageA(hwnd, WM_KEYDOWN, VK_SPACE, 0);
    PostQuitMessage(0);
    MSG msg;
    // PM_NOREMOVE leaves the message in the queue for GetMessageA to take.
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_NOREMOVE));
    ASSERT_EQ(GetMessageA(&msg, hwnd, 0, 0), TRUE);
    DispatchMessageA(&msg);
    EXPECT_EQ(lastMessage, WM_KEYDOWN);
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, 0, 0, PM_NOREMOVE));
    // GetMessageA returns 0 for the quit message and takes it off, so the queue is empty
    // afterwards.
    EXPECT_EQ(GetMessageA(&msg, hwnd, 0, 0), 0);
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, 0, 0, PM_NOREMOVE));
}

TEST_F(Headless, CloseDestroysTheWindowThroughDefaultProcessing) {
    HWND hwnd = makeWindow(32, 32);
    // Bit 29 of lParam tells that Alt is held, and VK_F1 + 3 is VK_F4.
    PostMessageA(hwnd, WM_SYSKEYDOWN, VK_F1 + 3, 1 << 29);  // Alt+F4
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, hwnd, 0, 0), TRUE);
    DispatchMessageA(&msg);
    // One dispatch carries the key all the way to the destroyed window, through messages sent
    // inside DefWindowProcA.
    EXPECT_EQ(lastMessage, WM_DESTROY);
    EXPECT_EQ(GetMessageA(&msg, hwnd, 0, 0), -1);  // the window is gone
}

TEST_F(Headless, ButtonPressIsReportedOnceAfterRelease) {
    headless::pressButton(VK_LBUTTON);
    headless::releaseButton(VK_LBUTTON);
    // The button is already up, so this can only report a press since the last call; asking clears
    // it, and the second call gives 0.
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(Headless, MessageBoxesAreRecorded) {
    MessageBoxA(nullptr, "pixelformat", "Error", MB_ICONERROR);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    // MessageBoxA takes the text before the caption.
    EXPECT_EQ(headless::messageBoxes()[0].caption, "Error");
    EXPECT_EQ(headless::messageBoxes()[0].text, "pixelformat");
}

}  // namespace

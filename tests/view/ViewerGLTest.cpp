// The viewer's core on the headless back end with the show's own content:
// a frame shown paused equals vrok-render's at the same music time, keys
// posted to the window move the picture as the viewer's keys say, and the
// overlay leaves every piece of GL state as it found it.
#include "app/Demo.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "assets/Multitexture.h"
#include "tools/render/Png.h"
#include "tools/render/ShowRenderer.h"
#include "tools/view/Overlay.h"
#include "tools/view/Viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 200, kHeight = 150;

ShowRenderer* show = nullptr;

class ShowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(chdir(VROK_RUN_DIR), 0) << "the show's content is built into " << VROK_RUN_DIR;
        show = new ShowRenderer;
        std::string error;
        ASSERT_TRUE(show->start(kWidth, kHeight, error)) << error;
    }
};

const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new ShowEnvironment);

// A still from vrok-render at the same size, from the same content.
Image rendered(std::uint32_t t) {
    const fs::path out = fs::path(::testing::TempDir()) / ("viewer-still-" + std::to_string(getpid()) + ".png");
    const std::string command = std::string("\"") + VROK_RENDER + "\" --time " + std::to_string(t) + " --size " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --out \"" + out.string() + "\"";
    Image image;
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(readPng(out.string(), image));
    fs::remove(out);
    return image;
}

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

Image readFrame() {
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(kWidth) * kHeight * 4);
    show->readBgra(bgra.data());
    return bgraToRgb(bgra.data(), kWidth, kHeight);
}

TEST(Viewer, APausedFrameIsTheRenderersStillEvenAfterJumpsBack) {
    // Forward, then back into the two scenes that clear only depth.
    Viewer viewer(show->demo(), 100000, true, false);
    for (const std::uint32_t t : {100000u, 75000u, 56500u, 35000u, 3500u, 118000u}) {
        viewer.moveTo(t);
        viewer.frame();
        ASSERT_EQ(viewer.time(), t);
        const Image still = rendered(t);
        const Image shown = readFrame();
        ASSERT_EQ(shown.rgb.size(), still.rgb.size());
        EXPECT_TRUE(shown.rgb == still.rgb) << "the viewer's frame at " << t << " differs from vrok-render --time";
    }
}

TEST(Viewer, KeysPostedToTheWindowMoveThePicture) {
    Viewer viewer(show->demo(), 52000, true, false);
    viewer.listenTo(show->demo().window->hwnd);
    const HWND window = show->demo().window->hwnd;
    const struct {
        std::vector<WPARAM> keys;
        std::uint32_t expected;
    } steps[] = {
        {{VK_NEXT}, 63000},           {{VK_PRIOR}, 50000},    {{VK_PRIOR}, 30000},
        {{VK_RIGHT}, 31000},          {{VK_LEFT, VK_LEFT}, 29000}, {{0xBE, 0xBE, 0xBE}, 29050},
        {{0xBC}, 29033},              {{VK_HOME}, 0},         {{VK_LEFT}, 0},
        {{VK_SHIFT, VK_RIGHT}, 10000},
    };
    for (const auto& s : steps) {
        for (const WPARAM key : s.keys) PostMessageA(window, WM_KEYDOWN, key, 0);
        viewer.frame();  // dispatches the keys
        viewer.frame();  // acts on them
        EXPECT_EQ(viewer.time(), s.expected);
    }
    PostMessageA(window, WM_KEYUP, VK_SHIFT, 0);
    PostMessageA(window, WM_KEYDOWN, 'O', 0);
    PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    viewer.frame();
    viewer.frame();
    EXPECT_TRUE(viewer.overlay()) << "O turns the overlay on";
    EXPECT_FALSE(viewer.paused()) << "Space resumes";
}

TEST(Viewer, TheOverlayLeavesTheStateAsItFoundIt) {
    Viewer viewer(show->demo(), 0, true, false);
    // After scenes that leave different state: the tunnel's depth range and
    // texture generation, a flash's, the candy's blend function.
    for (const std::uint32_t t : {3500u, 40000u, 56500u, 75000u, 96333u, 118000u}) {
        viewer.moveTo(t);
        viewer.frame();
        const std::vector<double> before = glState();
        const Image plain = readFrame();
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

}  // namespace

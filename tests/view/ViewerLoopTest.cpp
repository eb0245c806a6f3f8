// The viewer with the real sound back end (libopenmpt, SDL's dummy output,
// which plays in real time into nothing) on the headless GL: a loop that is
// on stays on when a reload takes a changed tune, so the picture and the
// sound go back to the in point at the out point.
#include "app/Demo.h"
#include "assets/ShowFilePaths.h"
#include "display/DemoWindow.h"
#include "tools/view/Viewer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const bool dummyOutput = setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;

// Presses that the viewer's next frame acts on.
void press(Viewer& viewer, std::initializer_list<int> keys) {
    for (const int key : keys) viewer.keyDown(key, false);
    viewer.frame();
}

TEST(ViewerLoop, ALoopPlaysOnAfterAReloadTakesAChangedTune) {
    ASSERT_TRUE(dummyOutput);
    const fs::path folder = fs::path(::testing::TempDir()) / ("viewer-loop-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* name : {"ridazu.rar", "zavora.xm"}) fs::copy_file(fs::path(VROK_RUN_DIR) / name, folder / name);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    Demo demo(new DemoWindow("viewer loop test", false, 0));
    ASSERT_EQ(demo.window->quit, 0);
    ASSERT_TRUE(demo.start());

    Viewer viewer(demo, 20000, true, false);
    press(viewer, {'I'});
    viewer.moveTo(20600);
    press(viewer, {'O', 'L'});
    ASSERT_TRUE(viewer.looping());
    // The tune's title changed: the music is the same, the file is not.
    {
        std::fstream tune(folder / kTuneName, std::ios::in | std::ios::out | std::ios::binary);
        tune.seekp(17);
        tune.put('~');
    }
    ASSERT_TRUE(viewer.reload()) << viewer.message();
    viewer.setPaused(false);
    // Past the out point twice over: the loop brings the time back each time.
    for (int check = 0; check < 6; ++check) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::uint32_t t = viewer.time();
        EXPECT_GE(t, 20000u) << "check " << check;
        EXPECT_LE(t, 20600u) << "check " << check << ": the loop stopped after the reload";
    }
    viewer.setPaused(true);
    ASSERT_EQ(chdir(VROK_RUN_DIR), 0);
    fs::remove_all(folder);
}

}  // namespace

/*
 * Brings the show up once per test process and gives the scene tests their tools for drawing,
 * sampling and checking frames. A global gtest environment writes the archive, opens the window,
 * sets up multitexture and music, then builds the scenes and stores everything in the shared
 * `show`. The helpers read the window size from `show.window`, so they work only after that
 * set-up. Texture unit selections are captured by swapping a function pointer, first around the
 * builds and later wherever a test asks for it.
 */
#include "tests/scenes/ShowFixture.h"

#include "app/Flash.h"
#include "app/MusicPlayer.h"
#include "app/Schedule.h"
#include "app/ShowScenes.h"
#include "assets/AssetLoad.h"
#include "assets/Multitexture.h"
#include "platform/headless/Headless.h"
#include "platform/sound/ClockSound.h"
#include "scenes/CandyScene.h"
#include "scenes/GreetingsScene.h"
#include "scenes/LogoScene.h"
#include "scenes/NightScene.h"
#include "scenes/OrbitScene.h"
#include "scenes/TitleScene.h"
#include "scenes/TunnelScene.h"

#include <unistd.h>
#include <filesystem>
#include <utility>

Show show;

namespace {

ActiveTextureProc realActiveTexture = nullptr;
std::vector<UnitSelection> recorded;

void recordingActiveTexture(GLenum unit) {
    UnitSelection selection{unit, 0, {}};
    GLint list = 0;
    // GL runs glGet calls at once even while a display list is being compiled, so these queries
    // add nothing to the list.
    glGetIntegerv(GL_LIST_INDEX, &list);
    selection.list = static_cast<GLuint>(list);
    glGetFloatv(GL_MODELVIEW_MATRIX, selection.modelview.data());
    recorded.push_back(selection);
    realActiveTexture(unit);
}

// The scene of the show's list at `index`, as the type it was built as.
template <typename SceneType>
SceneType* as(Scene* const* built, int index) {
    // The cast is unchecked: each index used in SetUp must match the order of showScenes().
    return static_cast<SceneType*>(built[index]);
}

class ShowEnvironment : public ::testing::Environment {
public:
    // A failed ASSERT returns from here at once, leaving the `show` pointers not yet reached null.
    void SetUp() override {
        headless::reset();
        // ctest runs each test in its own process, side by side: one archive each.
        dir = ::testing::TempDir() + "scene-gl-" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        archive = testarchive::write(dir);
        ASSERT_FALSE(archive.empty());
        setAssetArchive(archive.c_str());
        show.window = new DemoWindow("scene tests", false, 0);
        ASSERT_EQ(show.window->quit, 0);
        ASSERT_TRUE(initMultitexture());
        music = new MusicPlayer(testarchive::writeTune(dir).c_str(), 1);  // silent, on the clock the tests set
        ASSERT_TRUE(music->ok);
        // Failures noted up to here are dropped, so the check after the builds covers only the
        // loading picture and the scenes.
        clearAssetFailures();
        drawLoadingPicture(*show.window);
        show.loadingPicture = readFrame();
        startRecordingUnitSelections();
        Scene* built[kSceneCount] = {};
        for (int i = 0; i < kSceneCount; ++i) showScenes()[i].build(built[i]);
        show.title = as<TitleScene>(built, 0);
        show.orbit = as<OrbitScene>(built, 1);
        show.tunnel = as<TunnelScene>(built, 2);
        show.night = as<NightScene>(built, 3);
        show.candy = as<CandyScene>(built, 4);
        show.greetings = as<GreetingsScene>(built, 5);
        show.logo = as<LogoScene>(built, 6);
        for (const UnitSelection& s : stopRecordingUnitSelections())
            if (s.list != 0) show.compiledUnitSelections[s.list].push_back(s.unit);
        ASSERT_EQ(firstAssetFailure(), nullptr) << firstAssetFailure();
        ASSERT_TRUE(music->play());
        glClearColor(0, 0, 0, 0);
    }

    void TearDown() override { std::filesystem::remove_all(dir); }

private:
    std::string dir;
    std::string archive;
    MusicPlayer* music = nullptr;
};

// Registered during static initialisation, before the tests run; gtest owns the object and deletes
// it.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new ShowEnvironment);

}  // namespace

void startRecordingUnitSelections() {
    recorded.clear();
    // On a second start without a stop, saving the pointer again would make the recorder call
    // itself without end.
    if (vrokActiveTextureARB != recordingActiveTexture) realActiveTexture = vrokActiveTextureARB;
    vrokActiveTextureARB = recordingActiveTexture;
}

std::vector<UnitSelection> stopRecordingUnitSelections() {
    if (vrokActiveTextureARB == recordingActiveTexture) vrokActiveTextureARB = realActiveTexture;
    return std::move(recorded);
}

Frame readFrame() {
    Frame pixels(static_cast<std::size_t>(show.window->width) * show.window->height * 4);
    glReadPixels(0, 0, show.window->width, show.window->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

Pixel at(const Frame& frame, int x, int y) {
    // Frames hold the bottom row first, so y is flipped: in a window 480 high, y = 0 reads row
    // 479.
    const std::size_t i = (static_cast<std::size_t>(show.window->height - 1 - y) * show.window->width + x) * 4;
    return {frame[i], frame[i + 1], frame[i + 2]};
}

void expectColour(const Pixel& p, Rgb expected, const std::string& what, int tolerance) {
    EXPECT_NEAR(p.r, expected.r, tolerance) << what;
    EXPECT_NEAR(p.g, expected.g, tolerance) << what;
    EXPECT_NEAR(p.b, expected.b, tolerance) << what;
}

// z must be negative, in front of the eye. At 640 by 480, (1, 0, -2) gives ndcX 0.5 / 1.333 =
// 0.375, hence x = 440 and y = 240.
ScreenPoint project(float x, float y, float z) {
    const double aspect = static_cast<double>(show.window->width) / show.window->height;
    const double ndcX = x / -z / aspect;
    const double ndcY = y / -z;
    return {static_cast<int>((ndcX + 1) / 2 * show.window->width),
            static_cast<int>((1 - ndcY) / 2 * show.window->height)};
}

ScreenPoint project(const Vector3f& v) { return project(v.x, v.y, v.z); }

Frame renderAt(Scene& scene, std::uint32_t t) {
    // The clock is set first so that the scene draws for time t.
    setSoundClock(t);
    scene.render();
    return readFrame();
}

void handOver() {
    setSoundClock(6000);
    flash(6000, 8000);
}

// Only for names with a single value, as GL writes every value of a name through the pointer.
GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void expectUnitState(GLenum unit, bool texturing, GLuint boundTexture, const char* what) {
    // Enabling and binding belong to the active unit, so it is selected before the queries, and it
    // stays selected afterwards.
    glActiveTextureARB(unit);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), texturing ? GL_TRUE : GL_FALSE) << what;
    if (texturing) {
        EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), boundTexture) << what;
    }
}

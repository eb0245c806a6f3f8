// The viewer's reloads on the headless back end: a reload frees the scenes
// it replaces (counted as live GL textures and display lists, live
// textures, meshes and scene objects, and the heap in use, none of which a
// busy machine changes), a refused one frees what it built, only a file
// that changed is read again, and files that did not change are not. The
// resident memory over 100 reloads is printed as a figure and held to
// within 10 % of where it stood after the first.
#include "ViewerFixture.h"

#include "app/Schedule.h"
#include "assets/AssetLoad.h"
#include "assets/ShowFilePaths.h"
#include "assets/ResourceLedger.h"
#include "platform/DataFile.h"
#include "platform/GL.h"
#include "tools/view/Viewer.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

using namespace viewertest;

namespace {

const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new ShowEnvironment);

// GL names are small numbers handed out from 1; this is far above what 100
// reloads that freed nothing would reach.
constexpr GLuint kHighestName = 1u << 16;

struct Live {
    int textures = 0;
    int lists = 0;
    std::size_t objects = 0;      // Texture, Mesh and SceneObject
    std::size_t heapBytes = 0;    // malloc's, mapped blocks included
    std::size_t residentKiB = 0;  // a figure

    bool sameObjectsAs(const Live& other) const {
        return textures == other.textures && lists == other.lists && objects == other.objects;
    }
};

std::size_t residentKiB() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

Live live() {
    Live now;
    for (GLuint name = 1; name <= kHighestName; ++name) {
        now.textures += glIsTexture(name) ? 1 : 0;
        now.lists += glIsList(name) ? 1 : 0;
    }
    now.objects = liveAssetObjects();
    const struct mallinfo2 heap = mallinfo2();
    now.heapBytes = heap.uordblks + heap.hblkhd;
    now.residentKiB = residentKiB();
    return now;
}

// The viewer looks at the files at most every kFileCheckMs.
void waitAndCheck(Viewer& viewer) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Viewer::kFileCheckMs + 10));
    viewer.checkFiles();
}

// Two archives that differ in one picture, so that every reload between
// them has something to build.
class Reloads : public ::testing::Test {
protected:
    void SetUp() override {
        writeArchive(plain_, nullptr);
        writeArchive(changed_, "texture_titre.raw");
    }
    void TearDown() override { setAssetArchive(nullptr); }
    // Points the viewer at the other archive and reloads.
    bool swapAndReload(Viewer& viewer) {
        usePlain_ = !usePlain_;
        setAssetArchive((usePlain_ ? plain_ : changed_).c_str());
        return viewer.reload();
    }

    TestFolder folder_{"viewer-reloads"};
    fs::path plain_ = folder_.path() / "plain.rar";
    fs::path changed_ = folder_.path() / "changed.rar";
    bool usePlain_ = true;
};

TEST_F(Reloads, AHundredReloadsFreeTheScenesTheyReplace) {
    setAssetArchive(plain_.c_str());
    Viewer viewer(show->demo(), 3500, true, false);
    viewer.adoptScenes(std::move(startupScenes));
    ASSERT_TRUE(swapAndReload(viewer)) << viewer.message();
    viewer.frame();
    const Live first = live();
    std::printf("after reload 1: %zu KiB resident, %zu KiB of heap, %d textures, %d lists, %zu objects\n",
                first.residentKiB, first.heapBytes / 1024, first.textures, first.lists, first.objects);
    Live last = first;
    for (int reload = 2; reload <= 100; ++reload) {
        ASSERT_TRUE(swapAndReload(viewer)) << viewer.message();
        viewer.frame();
        last = live();
        if (reload % 10 == 0)
            std::printf("after reload %d: %zu KiB resident, %zu KiB of heap\n", reload, last.residentKiB,
                        last.heapBytes / 1024);
        ASSERT_TRUE(last.sameObjectsAs(first)) << "reload " << reload << ": " << last.textures << " textures, "
                                               << last.lists << " lists, " << last.objects << " objects, against "
                                               << first.textures << ", " << first.lists << ", " << first.objects;
    }
    RecordProperty("resident_kib_after_1", std::to_string(first.residentKiB));
    RecordProperty("resident_kib_after_100", std::to_string(last.residentKiB));
    EXPECT_LT(last.heapBytes, first.heapBytes + first.heapBytes / 10);
    EXPECT_LT(last.residentKiB, first.residentKiB + first.residentKiB / 10);
}

TEST_F(Reloads, ARefusedReloadFreesWhatItBuiltAndKeepsWhatIsShown) {
    setAssetArchive(plain_.c_str());
    Viewer viewer(show->demo(), 75000, true, false);
    ASSERT_TRUE(swapAndReload(viewer)) << viewer.message();
    const Live before = live();
    const Scene* shown = candyScene;
    // Damaged near its end: every scene before the last is built, then the whole set is refused.
    const fs::path damaged = folder_.path() / "damaged.rar";
    writeArchive(damaged, nullptr);
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(-20, std::ios::end);
        file.put('\x5a');
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        setAssetArchive(damaged.c_str());
        EXPECT_FALSE(viewer.reload());
        EXPECT_EQ(viewer.message().rfind("missing or damaged: ", 0), 0u) << viewer.message();
        EXPECT_EQ(candyScene, shown) << "the scenes shown stay";
        EXPECT_TRUE(live().sameObjectsAs(before)) << "attempt " << attempt;
    }
}

TEST_F(Reloads, OnlyAFileThatChangedIsReadAgain) {
    setAssetArchive(plain_.c_str());
    // The tune from a folder of the test's own, so that it can be changed.
    const fs::path tune = folder_.path() / kTuneName;
    fs::copy_file(fs::path(VROK_RUN_DIR) / kTuneName, tune);
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    Viewer viewer(show->demo(), 3500, true, false);
    const Scene* shown = titleScene;

    // Nothing changed: R reads both files, builds nothing and says so.
    const std::uint64_t openings = dataFileOpenings();
    EXPECT_TRUE(viewer.reload());
    EXPECT_EQ(dataFileOpenings() - openings, 2u) << "each file read once, to compare it";
    EXPECT_EQ(titleScene, shown);
    EXPECT_EQ(viewer.message(), "nothing changed on disk");
    // Touched but the same: the poll looks, and leaves it.
    fs::last_write_time(fs::path(assetArchive()), fs::last_write_time(assetArchive()) + std::chrono::seconds(5));
    waitAndCheck(viewer);
    EXPECT_EQ(titleScene, shown);

    // Only the tune changed, here for the worse: the poll sees it and reads
    // the tune alone; the scenes stay.
    std::vector<char> bytes;
    {
        std::ifstream in(tune, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
        std::ofstream out(tune, std::ios::binary | std::ios::trunc);
        out << "not a tune";
    }
    waitAndCheck(viewer);
    EXPECT_EQ(viewer.message(), "Problem Initializing Music") << "the changed tune was seen";
    EXPECT_EQ(titleScene, shown) << "a changed tune rebuilt the scenes";
    // Put back: the trouble goes and the scenes still stay.
    {
        std::ofstream out(tune, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    waitAndCheck(viewer);
    EXPECT_NE(viewer.message(), "Problem Initializing Music");
    EXPECT_EQ(titleScene, shown);

    // Only the archive changed: the scenes are built again.
    setAssetArchive(changed_.c_str());
    EXPECT_TRUE(viewer.reload()) << viewer.message();
    EXPECT_NE(titleScene, shown);
    ASSERT_EQ(chdir(VROK_RUN_DIR), 0);
}

}  // namespace

/*
 * Builds a full set of scenes beside the one shown and swaps it in only when no asset failed.
 * Ledgers own each set, so either can be freed as a whole.
 */
#include "tools/view/SceneSet.h"

#include "app/Schedule.h"
#include "app/ShowScenes.h"
#include "assets/AssetLoad.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"

namespace {

void addDestroy(ResourceLedger& ledger, const ShowScene& entry, Scene* scene) {
    if (scene != nullptr) ledger.add([destroy = entry.destroy, scene] { destroy(scene); });
}

}  // namespace

void SceneSet::adopt(ResourceLedger&& built) {
    owned_ = std::move(built);
    for (int i = 0; i < kSceneCount; ++i) addDestroy(owned_, showScenes()[i], *showScenes()[i].slot);
}

bool SceneSet::rebuild(DemoWindow& window, std::string& member) {
    clearAssetFailures();
    ResourceLedger fresh;
    fresh.record();
    window.setDefaultState();
    drawLoadingPicture(window);
    Scene* built[kSceneCount] = {};
    for (int i = 0; i < kSceneCount; ++i) {
        showScenes()[i].build(built[i]);
        // Noted before the failure check, so that a scene built with a missing asset is freed too.
        addDestroy(fresh, showScenes()[i], built[i]);
        if (const char* failed = firstAssetFailure()) {
            member = failed;
            fresh.stop();
            fresh.release();
            return false;
        }
    }
    fresh.stop();
    // The slots move to the new scenes before the old are freed, so none is left pointing at a
    // freed scene.
    for (int i = 0; i < kSceneCount; ++i) *showScenes()[i].slot = built[i];
    glClearColor(0, 0, 0, 0);
    owned_.release();
    owned_ = std::move(fresh);
    return true;
}

#include "tools/view/SceneSet.h"

#include "app/Schedule.h"
#include "assets/AssetLoad.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "scenes/CandyScene.h"
#include "scenes/GreetingsScene.h"
#include "scenes/LogoScene.h"
#include "scenes/NightScene.h"
#include "scenes/OrbitScene.h"
#include "scenes/TitleScene.h"
#include "scenes/TunnelScene.h"

namespace {

// The schedule's seven slots in the show's order of building, each with
// the type its scene has, so that a scene is deleted as what it is (Scene
// has no virtual destructor: scenes are never destroyed by the show).
struct Slot {
    Scene** scene;
    Scene* (*build)();
    void (*destroy)(Scene*);
};

template <typename SceneType>
Scene* buildScene() {
    Scene* scene = new SceneType;
    scene->init();
    return scene;
}

// Destroyed as the type it was made as, the only type it has.
template <typename SceneType>
void destroyScene(Scene* scene) {
    auto* made = static_cast<SceneType*>(scene);
    made->SceneType::~SceneType();
    ::operator delete(made);
}

template <typename SceneType>
Slot slot(Scene*& scene) {
    return {&scene, buildScene<SceneType>, destroyScene<SceneType>};
}

const Slot* slots() {
    static const Slot kSlots[kSceneCount] = {
        slot<TitleScene>(titleScene), slot<OrbitScene>(orbitScene),         slot<TunnelScene>(tunnelScene),
        slot<NightScene>(nightScene), slot<CandyScene>(candyScene),         slot<GreetingsScene>(greetingsScene),
        slot<LogoScene>(logoScene),
    };
    return kSlots;
}

void addDestroy(ResourceLedger& ledger, const Slot& slot, Scene* scene) {
    if (scene != nullptr) ledger.add([destroy = slot.destroy, scene] { destroy(scene); });
}

}  // namespace

void SceneSet::adopt(ResourceLedger&& built) {
    owned_ = std::move(built);
    for (int i = 0; i < kSceneCount; ++i) addDestroy(owned_, slots()[i], *slots()[i].scene);
}

bool SceneSet::rebuild(DemoWindow& window, std::string& member) {
    clearAssetFailures();
    ResourceLedger fresh;
    fresh.record();
    window.setDefaultState();
    drawLoadingPicture(window);
    Scene* built[kSceneCount] = {};
    for (int i = 0; i < kSceneCount; ++i) {
        built[i] = slots()[i].build();
        addDestroy(fresh, slots()[i], built[i]);
        if (const char* failed = firstAssetFailure()) {
            member = failed;
            fresh.stop();
            fresh.release();
            return false;
        }
    }
    fresh.stop();
    for (int i = 0; i < kSceneCount; ++i) *slots()[i].scene = built[i];
    glClearColor(0, 0, 0, 0);
    owned_.release();
    owned_ = std::move(fresh);
    return true;
}

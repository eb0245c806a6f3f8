/*
 * Ties each scene class to its global slot and to a build and a destroy function stamped out for
 * that class, so callers can walk one table without knowing the concrete types.
 */
#include "app/ShowScenes.h"

#include "scenes/CandyScene.h"
#include "scenes/GreetingsScene.h"
#include "scenes/LogoScene.h"
#include "scenes/NightScene.h"
#include "scenes/OrbitScene.h"
#include "scenes/TitleScene.h"
#include "scenes/TunnelScene.h"

#include <new>

namespace {

template <typename SceneType>
void buildScene(Scene*& into) {
    // The slot is filled before init runs, so it is already non-null while the scene's resources
    // are being made.
    into = new SceneType;
    into->init();
}

// Destroyed as the type it was made as, the only type it has.
template <typename SceneType>
void destroyScene(Scene* scene) {
    auto* made = static_cast<SceneType*>(scene);
    // The qualified name calls exactly SceneType's destructor, without virtual dispatch; the
    // memory is released separately below.
    made->SceneType::~SceneType();
    ::operator delete(made);
}

template <typename SceneType>
ShowScene entry(Scene*& slot) {
    return {&slot, buildScene<SceneType>, destroyScene<SceneType>};
}

}  // namespace

const ShowScene* showScenes() {
    static const ShowScene kScenes[kSceneCount] = {
        entry<TitleScene>(titleScene), entry<OrbitScene>(orbitScene), entry<TunnelScene>(tunnelScene),
        entry<NightScene>(nightScene), entry<CandyScene>(candyScene), entry<GreetingsScene>(greetingsScene),
        entry<LogoScene>(logoScene),
    };
    return kScenes;
}

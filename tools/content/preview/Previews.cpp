// `vrok-content --preview DIR`: every picture as PNG, four views of every
// mesh, and frames of each scene drawn in software from the content.
#include "tools/content/Build.h"

#include "tools/content/drawing/Png.h"
#include "tools/content/drawing/Text.h"
#include "tools/content/images/Images.h"
#include "tools/content/meshes/Meshes.h"
#include "tools/content/preview/MeshViews.h"
#include "tools/content/preview/ScenePreviews.h"

#include <algorithm>

namespace content {
namespace {

// An empty list selects everything. Otherwise the full member name must be listed, such as
// "chat.w"; the word "scenes" stands for all scene frames together.
bool wanted(const std::vector<std::string>& only, const std::string& name) {
    return only.empty() || std::find(only.begin(), only.end(), name) != only.end();
}

// "chat.w" gives "chat". A name without a dot comes back whole, since substr accepts npos as a
// length.
std::string stem(const std::string& member) { return member.substr(0, member.rfind('.')); }

struct SceneShots {
    const char* name;
    Image (*draw)(const AssetSource&, std::uint32_t);
    std::vector<std::uint32_t> times;  // ms of music
};

const std::vector<SceneShots>& sceneShots() {
    static const std::vector<SceneShots> shots = {
        {"title", previewTitle, {300, 3500, 6500}},
        {"orbit", previewOrbit, {9600, 20100, 29000}},
        {"night", previewNight, {33000, 45000}},
        {"tunnel", previewTunnel, {52166, 56500, 60833}},
        {"candy", previewCandy, {63000, 75000, 86000}},
        {"greets", previewGreetings, {90000, 100000, 110000}},
        {"logo", previewLogo, {118000}},
    };
    return shots;
}

}  // namespace

// Stops at the first failure and returns false; files already written stay in the directory. Fonts
// are checked first, so a missing one is reported before any picture is made.
bool writePreviews(const std::string& dir, const std::vector<std::string>& only, std::string& error) {
    std::string missing;
    if (!fontsAvailable(missing)) {
        error = "cannot open font " + missing;
        return false;
    }
    // One cache serves the pictures, meshes and scenes alike. It is declared before `source`, so
    // it is destroyed after it.
    AssetCache cache;
    const AssetSource source = cache.source();
    const auto save = [&](const std::string& file, const Image& image, bool alpha) {
        return writePng(dir + "/" + file, image, alpha, &error);
    };
    // Only pictures with four components are written with their alpha.
    for (const ImageAsset& a : imageAssets()) {
        if (wanted(only, a.name) && !save(stem(a.name) + ".png", source.image(a.name), a.components == 4)) return false;
    }
    for (const MeshAsset& a : meshAssets()) {
        // The name is tested first, so a mesh that is not wanted is never requested. A wanted one
        // also fetches its texture, even if that picture is not on the list itself.
        if (wanted(only, a.name) && !save(stem(a.name) + "_views.png",
                                          meshViews(source.mesh(a.name), &source.image(a.texture), a.facing), false)) {
            return false;
        }
    }
    // Scenes cannot be picked singly: naming "title" here selects nothing.
    if (!wanted(only, "scenes")) return true;
    for (const SceneShots& s : sceneShots()) {
        for (const std::uint32_t ms : s.times) {
            // The time is part of the name, as in scene_title_300.png, so the several frames of a
            // scene do not overwrite each other.
            if (!save("scene_" + std::string(s.name) + "_" + std::to_string(ms) + ".png", s.draw(source, ms), false))
                return false;
        }
    }
    return true;
}

}  // namespace content

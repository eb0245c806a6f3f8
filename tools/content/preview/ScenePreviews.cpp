/*
 * Draws single frames of a show in software, each worked out from its time in milliseconds alone,
 * so frames can be asked for in any order. A preview function turns the time into angles and
 * offsets, draws meshes and quads into a fresh canvas of twice the final size and returns the
 * shrunken picture. Images and meshes are fetched by name through an AssetSource, which AssetCache
 * fills on demand. Draw order and depth settings work together: backdrops go first, and blended
 * layers need what lies beneath them to be drawn already.
 */
#include "tools/content/preview/ScenePreviews.h"

#include "tools/content/images/Images.h"
#include "tools/content/meshes/Meshes.h"
#include "tools/content/preview/MeshViews.h"
#include "tools/content/preview/Raster.h"

#include <cmath>
#include <string>

namespace content {
namespace {

// The canvas is 1280 x 960 and picture(kSuper) brings it back to 640 x 480; both uses must take
// the same factor.
constexpr int kWidth = 640, kHeight = 480, kSuper = 2;
// With a 90 degree view the visible half height equals the distance, here 1.01, so a quad from -1
// to 1 fills about 99% of the height.
constexpr float kQuadZ = -1.01f;

// A planet with its figure on top, as the scene chains them.
void drawPlanet(Canvas& canvas, const AssetSource& assets, const char* skin, const char* figure, const char* figureSkin,
                Vec3 position, Vec3 rotation) {
    const Mat4 planet = nodeMatrix(position, rotation);
    canvas.draw(assets.mesh("planete.w"), &assets.image(skin), planet);
    // These values place any figure not named below; the two comparisons replace both offset and
    // turn. Comparing through std::string matters, as == on two char pointers would compare
    // addresses.
    Vec3 at{0.04f, 1.33f, 0}, turn{0, 0, 0};
    if (std::string(figure) == "ville.w") at = {0, 1.13f, 0}, turn = {-90, 0, 0};
    if (std::string(figure) == "chat.w") at = {-0.32f, 1.95f, 0.25f}, turn = {-99.61f, 0, 0};
    // The figure's matrix is applied inside the planet's, so the offset is in the planet's own
    // space and the figure travels and turns with it.
    canvas.draw(assets.mesh(figure), &assets.image(figureSkin), planet * nodeMatrix(at, turn));
}

// The zero position keeps the sky centred on the viewer, so only its rotation changes with a.
void drawSky(Canvas& canvas, const AssetSource& assets, float a) {
    canvas.draw(assets.mesh("sky.w"), &assets.image("texture_nuit.raw"), nodeMatrix({0, 0, 0}, {a, -a, 0}));
}

}  // namespace

// The returned functions hold a pointer to this cache, so the cache must outlive the source and
// stay where it is. References they hand out stay valid while more assets are added, because
// inserting into a std::map does not move its elements.
AssetSource AssetCache::source() {
    AssetSource s;
    // The reference return type has to be spelled out: a deduced one would return a copy, and the
    // caller's reference would then point to a dead temporary.
    s.image = [this](const std::string& name) -> const Image& {
        auto it = images_.find(name);
        if (it == images_.end()) {
            const ImageAsset* asset = findImageAsset(name);
            it = images_.emplace(name, asset ? asset->make() : Image(64, 64, hex(0x808080))).first;
        }
        return it->second;
    };
    s.mesh = [this](const std::string& name) -> const MeshBuilder& {
        auto it = meshes_.find(name);
        if (it == meshes_.end()) it = meshes_.emplace(name, findMeshAsset(name)->make()).first;
        return it->second;
    };
    return s;
}

Image previewOrbit(const AssetSource& assets, std::uint32_t ms) {
    Canvas canvas(kWidth * kSuper, kHeight * kSuper);
    // Time counts from 7000 ms: at ms = 12000, a is 10 and the orbit angle d is 1 radian. A full
    // orbit takes about 31416 ms.
    const float a = static_cast<float>(ms - 7000u) * 0.002f;
    const float p = 15.0f * std::sin(0.2f * a), q = 15.0f * std::cos(0.16666667f * a), d = 0.1f * a;
    drawSky(canvas, assets, a);
    // The three planets circle the viewer at radius 6. Adding 2.094 and 4.188 radians, one and two
    // thirds of a turn, keeps them evenly spaced and also staggers their bobbing between y = -2
    // and y = 0.
    drawPlanet(canvas, assets, "texture_planete_v.raw", "ville.w", "texture_ville.raw",
               {6 * std::cos(d), std::sin(a) - 1, 6 * std::sin(d)}, {p, a, q});
    drawPlanet(canvas, assets, "texture_planete_c.raw", "chat.w", "texture_chat.raw",
               {6 * std::cos(d + 2.094f), std::sin(a + 2.094f) - 1, 6 * std::sin(d + 2.094f)}, {q, a, p});
    drawPlanet(canvas, assets, "texture_planete_p.raw", "palmier.w", "texture_palmier.raw",
               {6 * std::cos(d + 4.188f), std::sin(a + 4.188f) - 1, 6 * std::sin(d + 4.188f)}, {q, a, -p});
    return canvas.picture(kSuper);
}

Image previewNight(const AssetSource& assets, std::uint32_t ms) {
    Canvas canvas(kWidth * kSuper, kHeight * kSuper);
    const float a = static_cast<float>(ms) * 0.002f;
    const float p = 15.0f * std::sin(0.2f * a), q = 15.0f * std::cos(0.5f * a), e = 5.0f * a;
    // The sideways sway ends at 40000 ms. From then on the planets keep x = -5, 5 and 0 while they
    // still bob and turn.
    const float sway = ms < 40000u ? 0.8f * std::cos(1.5f * a) : 0.0f;
    const float height = 0.8f * std::sin(1.5f * a) - 1.5f;
    drawSky(canvas, assets, a);
    drawPlanet(canvas, assets, "texture_planete_p.raw", "palmier.w", "texture_palmier.raw", {sway - 5, height, -7},
               {p, e, q});
    drawPlanet(canvas, assets, "texture_planete_v.raw", "ville.w", "texture_ville.raw", {sway + 5, height, -7},
               {p, e, q});
    drawPlanet(canvas, assets, "texture_planete_c.raw", "chat.w", "texture_chat.raw", {sway, height, -7}, {p, e, q});
    return canvas.picture(kSuper);
}

// Adds ten enlarged glow layers over the title. Each layer lies at the same depth as the title, so
// the LEQUAL depth test is what lets later layers through.
Image previewTitle(const AssetSource& assets, std::uint32_t ms) {
    Canvas canvas(kWidth * kSuper, kHeight * kSuper);
    const MeshBuilder quad = screenQuad(-1, -1, 1, 1, kQuadZ);
    DrawState add;
    add.blend = Blend::add;
    canvas.draw(quad, &assets.image("texture_titre.raw"), Mat4::translation({0, -0.5f, 0}), add);
    const float a = static_cast<float>(ms) * 0.0008f;
    for (int i = 0; i < 10; ++i) {
        const float d = static_cast<float>(i) * 0.16666667f + 1.0f;
        const float e = static_cast<float>(i) * 0.016666668f;
        // The offset is applied before the scaling and so grows with it: for i = 9, d is 2.5 and e
        // is 0.15, which gives a circle of radius 0.375 around y = -1.25.
        const Mat4 m = Mat4::scaling({d, d, 1}) * Mat4::translation({e * std::cos(a), e * std::sin(a) - 0.5f, 0});
        canvas.draw(quad, &assets.image("texture_titre_glow.raw"), m, add);
    }
    return canvas.picture(kSuper);
}

Image previewTunnel(const AssetSource& assets, std::uint32_t ms) {
    Canvas canvas(kWidth * kSuper, kHeight * kSuper);
    const float a = static_cast<float>(ms) * 0.02f, e = 60.0f * std::sin(0.02f * a);
    DrawState far;
    // The tunnel takes depths 0.5 to 1 and the object 0 to 0.5, so the object stays in front even
    // where its geometry would cut through the tunnel wall.
    far.depthNear = 0.5f;
    canvas.draw(assets.mesh("tunnel.w"), &assets.image("texture_tunnel.raw"),
                nodeMatrix({0.3f * std::sin(0.002f * a), 0.2f * std::cos(0.002f * a) + 22.0f, 0}, {-a, e, 0}) *
                    Mat4::scaling({2, 2, 2}),
                far);
    DrawState near;
    near.depthFar = 0.5f;
    // a reaches 1000 at 50000 ms. The object therefore follows the tunnel's circling 2 radians
    // behind.
    const float k = 0.002f * (a - 1000.0f);
    canvas.draw(assets.mesh("vudurer.w"), &assets.image("texture_vudurer.raw"),
                nodeMatrix({0.8f * std::sin(k), 0.8f * std::cos(k), std::sin(0.00125f * a) - 3.5f}, {-a, 0.5f * e, e}) *
                    Mat4::scaling({0.5f, 0.5f, 0.5f}),
                near);
    const float t = static_cast<float>(ms);
    const char* credit = t < 54333 ? "credit_famoq.raw" : t < 58666 ? "credit_tibon.raw" : "credit_ruzel.raw";
    const Vec3 at = t < 54333 ? Vec3{0.75f, -0.7f, 0} : t < 58666 ? Vec3{-0.65f, -0.7f, 0} : Vec3{0.8f, -0.7f, 0};
    // One slot of 4333 ms is half a sine wave, so a credit grows from nothing and shrinks again.
    // The second slot would fall on the negative half; its offset moves the start from pi to 2 pi,
    // so the scale stays positive.
    const float offset = t < 54333 ? 0.0f : t < 58666 ? 4333.0f : 8666.0f;
    const float s = std::sin((t - 50000.0f + offset) * 0.0007250381f);
    DrawState blend;
    blend.blend = Blend::srcColour;
    blend.depthNear = 0.0f, blend.depthFar = 0.5f;
    canvas.draw(screenQuad(-1, -1, 1, 1, kQuadZ), &assets.image(credit),
                Mat4::translation(at) * Mat4::scaling({s, s, 1}), blend);
    return canvas.picture(kSuper);
}

Image previewCandy(const AssetSource& assets, std::uint32_t ms) {
    Canvas canvas(kWidth * kSuper, kHeight * kSuper);
    const float x = static_cast<float>(ms) * 0.006f;
    DrawState back;
    // The backdrop lies nearer than the meshes, so writing its depth would hide them.
    back.depthWrite = false;
    canvas.draw(screenQuad(-3, -3, 3, 3, kQuadZ), &assets.image("texture_borealis.raw"),
                Mat4::rotation(3.0f * x, {0, 0, -1}), back);
    const Mat4 step = nodeMatrix({5 * std::cos(0.05f * x) * std::sin(0.1f * x), 3 * std::sin(0.033333335f * x),
                                  2 * std::sin(std::cos(0.2f * x)) - 9},
                                 {3 * x, 7 * x, 5 * x});
    Mat4 m = step;
    for (int k = 0; k < 30; ++k) {
        // Each copy is placed in the space of the one before, so sizes and distances shrink
        // together: the last of the 30 is scaled by 0.9 to the power 29, about 0.047.
        if (k > 0) m = m * Mat4::scaling({0.9f, 0.9f, 0.9f}) * step;
        canvas.draw(assets.mesh("vudurer.w"), &assets.image("texture_vudurer.raw"), m);
    }
    DrawState picture;
    picture.blend = Blend::alpha;
    canvas.draw(screenQuad(-1, -1, 1, 1, kQuadZ), &assets.image("tivali.raw"), Mat4::translation({1.2f, -0.1f, 0}),
                picture);
    return canvas.picture(kSuper);
}

Image previewGreetings(const AssetSource& assets, std::uint32_t ms) {
    Canvas canvas(kWidth * kSuper, kHeight * kSuper);
    const float b = static_cast<float>(ms) * 0.04f, c = 0.1f * 0.04f * static_cast<float>(ms);
    const float d = 0.05f * b, g = 0.06666667f * b;
    DrawState back;
    back.depthWrite = false;
    canvas.draw(screenQuad(-1, -1, 1, 1, kQuadZ), &assets.image("texture_fond_greets.raw"),
                Mat4::scaling({1 + 0.1f * std::cos(g), 1 + 0.1f * std::sin(0.05882353f * b), 1}), back);
    // Each pair selects two neighbouring textures: at ms = 96333 pair becomes 1, which gives
    // numbers 3 and 4.
    const int pair = ms < 96333 ? 0 : ms < 105666 ? 1 : 2;
    const Vec3 turn{b, 15 * std::sin(c), 15 * std::cos(c)};
    const std::string left = "texture_greets_" + std::to_string(2 * pair + 1) + ".raw";
    const std::string right = "texture_greets_" + std::to_string(2 * pair + 2) + ".raw";
    // Both meshes share their turn and depth, but the left one rises with the sine of d and the
    // right one with the cosine, a quarter cycle apart.
    canvas.draw(assets.mesh("brindolet.w"), &assets.image(left),
                nodeMatrix({0.2f * std::cos(d) - 2, 0.5f * std::sin(d), 0.5f * std::sin(g) - 5}, turn));
    canvas.draw(assets.mesh("brindolet.w"), &assets.image(right),
                nodeMatrix({0.2f * std::cos(d) + 2, 0.5f * std::cos(d), 0.5f * std::sin(g) - 5}, turn));
    return canvas.picture(kSuper);
}

// The picture is still, so the time is ignored; the parameter keeps the signature the same as the
// other previews.
Image previewLogo(const AssetSource& assets, std::uint32_t) {
    Canvas canvas(kWidth * kSuper, kHeight * kSuper);
    canvas.draw(screenQuad(-1, -1, 1, 1, kQuadZ), &assets.image("texture_logo.raw"), Mat4{});
    return canvas.picture(kSuper);
}

}  // namespace content

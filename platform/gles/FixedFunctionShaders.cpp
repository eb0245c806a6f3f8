#include "platform/gles/FixedFunctionShaders.h"

namespace fixedgl {

namespace {

// Per unit: stage 4 bits, generation of s and t 2 bits each, wrap of s and
// t 2 bits each, a plain texture matrix 1 bit.
constexpr int kUnitBits = 13;

std::uint32_t packUnit(const UnitKey& u) {
    return static_cast<std::uint32_t>(u.stage) | static_cast<std::uint32_t>(u.genS) << 4 |
           static_cast<std::uint32_t>(u.genT) << 6 | static_cast<std::uint32_t>(u.wrapS) << 8 |
           static_cast<std::uint32_t>(u.wrapT) << 10 | static_cast<std::uint32_t>(u.plainMatrix) << 12;
}

std::string unitName(const char* prefix, int unit) { return prefix + std::to_string(unit); }

bool usesTexCoord(const UnitKey& u) { return u.stage != Stage::off; }

// GLSL that sets `c` from `t` (the texel) and `c` (what reaches the unit).
const char* stageCode(Stage stage) {
    switch (stage) {
        case Stage::off: return "";
        case Stage::modulate: return "    c = t * c;\n";
        case Stage::replaceColor: return "    c = vec4(t.rgb, c.a);\n";
        case Stage::replace: return "    c = t;\n";
        case Stage::decal: return "    c = vec4(mix(c.rgb, t.rgb, t.a), c.a);\n";
        case Stage::add: return "    c = vec4(min(c.rgb + t.rgb, 1.0), c.a * t.a);\n";
        case Stage::combineReplace: return "    c = vec4(t.rgb, t.a * c.a);\n";
        case Stage::combineModulate: return "    c = vec4(t.rgb * c.rgb, t.a * c.a);\n";
        case Stage::combineAdd: return "    c = vec4(min(t.rgb + c.rgb, 1.0), t.a * c.a);\n";
    }
    return "";
}

// One generated coordinate: eye-linear and object-linear with the default
// planes give the eye-space or object-space x (for s) or y (for t).
std::string generated(Generation g, const std::string& target, const char* axis) {
    if (g == Generation::eyeLinear) return "    " + target + "." + axis + " = eye." + axis + ";\n";
    if (g == Generation::objectLinear) return "    " + target + "." + axis + " = position." + axis + ";\n";
    return "";
}

std::string wrapCode(Wrap wrap, const std::string& st, const char* axis) {
    if (wrap == Wrap::repeat) return "    " + st + "." + axis + " = fract(" + st + "." + axis + ");\n";
    return "";
}

}  // namespace

std::uint32_t packKey(const UnitKey (&units)[kKeyUnits]) {
    std::uint32_t key = 0;
    for (int u = 0; u < kKeyUnits; ++u) key |= packUnit(units[u]) << (u * kUnitBits);
    return key;
}

UnitKey unitOfKey(std::uint32_t key, int unit) {
    const std::uint32_t bits = key >> (unit * kUnitBits);
    UnitKey u;
    u.stage = static_cast<Stage>(bits & 0xF);
    u.genS = static_cast<Generation>(bits >> 4 & 3);
    u.genT = static_cast<Generation>(bits >> 6 & 3);
    u.wrapS = static_cast<Wrap>(bits >> 8 & 3);
    u.wrapT = static_cast<Wrap>(bits >> 10 & 3);
    u.plainMatrix = (bits >> 12 & 1) != 0;
    return u;
}

// The colour is unused only when the first unit that draws replaces it whole.
bool usesColor(std::uint32_t key) {
    for (int u = 0; u < kKeyUnits; ++u) {
        const Stage stage = unitOfKey(key, u).stage;
        if (stage != Stage::off) return stage != Stage::replace;
    }
    return true;
}

bool usesModelView(std::uint32_t key) {
    for (int u = 0; u < kKeyUnits; ++u) {
        const UnitKey k = unitOfKey(key, u);
        if (k.stage != Stage::off && (k.genS == Generation::eyeLinear || k.genT == Generation::eyeLinear))
            return true;
    }
    return false;
}

bool usesTextureSize(std::uint32_t key, int unit) {
    const UnitKey k = unitOfKey(key, unit);
    return k.stage != Stage::off && (k.wrapS == Wrap::border || k.wrapT == Wrap::border);
}

std::string vertexShaderSource(std::uint32_t key) {
    std::string head = "#version 100\nattribute vec3 aPosition;\nuniform mat4 uMvp;\n";
    std::string body = "void main() {\n    vec4 position = vec4(aPosition, 1.0);\n    gl_Position = uMvp * position;\n";
    if (usesColor(key)) {
        head += "attribute vec4 aColor;\nvarying vec4 vColor;\n";
        body += "    vColor = clamp(aColor, 0.0, 1.0);\n";
    }
    if (usesModelView(key)) {
        head += "uniform mat4 uModelView;\n";
        body += "    vec4 eye = uModelView * position;\n";
    }
    for (int u = 0; u < kKeyUnits; ++u) {
        const UnitKey k = unitOfKey(key, u);
        if (!usesTexCoord(k)) continue;
        const std::string tc = unitName("tc", u);
        head += "attribute vec4 " + unitName("aTexCoord", u) + ";\nvarying vec3 " + unitName("vTexCoord", u) + ";\n";
        if (!k.plainMatrix) head += "uniform mat4 " + unitName("uTextureMatrix", u) + ";\n";
        body += "    vec4 " + tc + " = " + unitName("aTexCoord", u) + ";\n";
        body += generated(k.genS, tc, "x") + generated(k.genT, tc, "y");
        if (!k.plainMatrix) body += "    " + tc + " = " + unitName("uTextureMatrix", u) + " * " + tc + ";\n";
        // s, t and q: the lookup divides by q per fragment, as GL does.
        body += "    " + unitName("vTexCoord", u) + " = " + tc + ".xyw;\n";
    }
    return head + body + "}\n";
}

std::string fragmentShaderSource(std::uint32_t key) {
    std::string head =
        "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n"
        "#endif\n";
    std::string body = "void main() {\n";
    if (usesColor(key)) {
        head += "varying vec4 vColor;\n";
        body += "    vec4 c = vColor;\n";
    } else {
        body += "    vec4 c = vec4(1.0);\n";
    }
    body += "    vec4 t;\n";
    for (int u = 0; u < kKeyUnits; ++u) {
        const UnitKey k = unitOfKey(key, u);
        if (!usesTexCoord(k)) continue;
        const std::string st = unitName("st", u), size = unitName("uTextureSize", u);
        head += "varying vec3 " + unitName("vTexCoord", u) + ";\nuniform sampler2D " + unitName("uTexture", u) + ";\n";
        body += "    vec2 " + st + " = " + unitName("vTexCoord", u) + ".xy / " + unitName("vTexCoord", u) + ".z;\n";
        body += wrapCode(k.wrapS, st, "x") + wrapCode(k.wrapT, st, "y");
        body += "    t = texture2D(" + unitName("uTexture", u) + ", " + st + ");\n";
        if (usesTextureSize(key, u)) {
            // GL_CLAMP: within half a texel of an edge, and beyond it, the
            // filter takes the border for up to half of its weight. The
            // sampler clamps to the edge texel; what the filter keeps of it,
            // 1 inside and 1/2 at the edge and beyond, fades it to the
            // border's transparent black.
            head += "uniform vec2 " + size + ";\n";
            const std::string texels = unitName("texels", u), keep = unitName("keep", u);
            body += "    vec2 " + texels + " = " + st + " * " + size + ";\n";
            body += "    vec2 " + keep + " = clamp(min(" + texels + ", " + size + " - " + texels +
                    ") + 0.5, 0.5, 1.0);\n";
            const bool both = k.wrapS == Wrap::border && k.wrapT == Wrap::border;
            body += "    t *= " + keep + (both ? ".x * " + keep + ".y" : k.wrapS == Wrap::border ? ".x" : ".y") + ";\n";
        }
        body += stageCode(k.stage);
    }
    return head + body + "    gl_FragColor = c;\n}\n";
}

}  // namespace fixedgl

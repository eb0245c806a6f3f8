// The shader variants of the fixed-function layer: a key of the enabled
// state (per texture unit: its environment, coordinate generation and the
// wrap modes the sampler cannot do itself) and the GLSL ES 1.00 sources it
// stands for. Pure functions, no GL calls.
#pragma once

#include <cstdint>
#include <string>

namespace fixedgl {

constexpr int kKeyUnits = 2;

// How a unit's texel meets the colour that reaches it.
enum class Stage : std::uint32_t {
    off,              // unit disabled, or its texture incomplete
    modulate,         // GL_MODULATE
    replaceColor,     // GL_REPLACE of a texture without alpha: the colour's alpha stays
    replace,          // GL_REPLACE of a texture with alpha
    decal,            // GL_DECAL
    add,              // GL_ADD
    combineReplace,   // GL_COMBINE_ARB, RGB function GL_REPLACE, alpha modulated
    combineModulate,  // GL_COMBINE_ARB, RGB function GL_MODULATE
    combineAdd,       // GL_COMBINE_ARB, RGB function GL_ADD
};

enum class Generation : std::uint32_t { off, eyeLinear, objectLinear };

// What the shader adds to the sampler's own wrap mode on one axis.
enum class Wrap : std::uint32_t {
    sampler,  // the sampler does it (GL_REPEAT of a power of two, edge clamping)
    border,   // GL_CLAMP under linear filtering: blend with the transparent black border
    repeat,   // GL_REPEAT of a size that is no power of two (edge-clamped sampler)
};

struct UnitKey {
    Stage stage = Stage::off;
    Generation genS = Generation::off;
    Generation genT = Generation::off;
    Wrap wrapS = Wrap::sampler;
    Wrap wrapT = Wrap::sampler;
    // The unit's texture matrix is the identity: the coordinates pass as
    // they are (multiplying by it would give the same numbers).
    bool plainMatrix = false;
};

std::uint32_t packKey(const UnitKey (&units)[kKeyUnits]);
UnitKey unitOfKey(std::uint32_t key, int unit);

bool usesColor(std::uint32_t key);
bool usesModelView(std::uint32_t key);
bool usesTextureSize(std::uint32_t key, int unit);

std::string vertexShaderSource(std::uint32_t key);
std::string fragmentShaderSource(std::uint32_t key);

}  // namespace fixedgl

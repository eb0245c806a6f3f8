// A square raw image and its OpenGL texture.
#pragma once

#include "assets/ResourceLedger.h"

#include <cstdint>
#include <memory>

class Texture {
public:
    // Made with new, noted in the recording ledger, if any (ResourceLedger.h).
    static void* operator new(std::size_t size) { return ledger::allocateTexture(size); }
    static void operator delete(void* object) noexcept { ledger::deallocate(object); }

    // Copies edge * edge * components bytes from `pixels`; no GL call. A null
    // `pixels` gives a black image of that size (the stand-in for a missing
    // member, never read from anything).
    Texture(const std::uint8_t* pixels, int edge, int components, bool clamp);
    // The same for a block of exactly edge * edge * components bytes that
    // nobody else needs any more: the texture keeps that block as its copy.
    Texture(std::unique_ptr<std::uint8_t[]> pixels, int edge, int components, bool clamp);

    // Needs the context. Returns the texture name, 0 on failure.
    std::uint32_t upload();
    // On the active unit, with coordinate generation off.
    void bind();
    // unit: 0 for texture unit 0, non-zero for unit 1. Texture colour replaces the incoming one.
    void bindOnUnit(std::uint8_t unit);
    // Eye-linear coordinates, RGB combine function `combine` (an enum value as a float).
    void bindEyeLinear(std::uint8_t unit, float combine);

    std::uint8_t* pixels;
    std::int16_t edge;
    std::uint32_t glName;
    std::int8_t components;
    std::uint8_t clamp;
};

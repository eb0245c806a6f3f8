#include "assets/Texture.h"

#include "assets/Multitexture.h"
#include "platform/GL.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

void selectUnit(std::uint8_t unit) { glActiveTextureARB(unit ? GL_TEXTURE1_ARB : GL_TEXTURE0_ARB); }

}  // namespace

// The copy (and the GL texture made from it) lives until the process ends.
Texture::Texture(const std::uint8_t* source, int edgeTexels, int bytesPerTexel, bool clampCoordinates)
    : pixels(nullptr),
      edge(static_cast<std::int16_t>(edgeTexels)),
      glName(0),
      components(static_cast<std::int8_t>(bytesPerTexel)),
      clamp(clampCoordinates ? 1 : 0) {
    std::size_t bytes = 0;
    if (edge > 0 && components > 0)
        bytes = static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge) * static_cast<std::size_t>(components);
    // Copied, or zeroed for the stand-in: never both.
    pixels = source != nullptr ? new (std::nothrow) std::uint8_t[bytes] : new (std::nothrow) std::uint8_t[bytes]();
    if (pixels != nullptr && source != nullptr) std::memcpy(pixels, source, bytes);
}

Texture::Texture(std::unique_ptr<std::uint8_t[]> block, int edgeTexels, int bytesPerTexel, bool clampCoordinates)
    : pixels(block.release()),
      edge(static_cast<std::int16_t>(edgeTexels)),
      glName(0),
      components(static_cast<std::int8_t>(bytesPerTexel)),
      clamp(clampCoordinates ? 1 : 0) {}

std::uint32_t Texture::upload() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glName = name;
    if (glName == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, glName);
    // The internal format is the component count itself (3 or 4), as GL 1.0 allowed.
    GLenum format = components == 3 ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, components, edge, edge, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL_CLAMP mixes the border colour into samples within half a texel of an edge.
    GLint wrap = clamp ? GL_CLAMP : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return glName;
}

void Texture::bind() {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glBindTexture(GL_TEXTURE_2D, glName);
}

void Texture::bindOnUnit(std::uint8_t unit) {
    selectUnit(unit);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_ARB));
    glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, static_cast<GLfloat>(GL_REPLACE));
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glBindTexture(GL_TEXTURE_2D, glName);
}

// The eye planes keep their defaults: s is eye-space x, t eye-space y.
void Texture::bindEyeLinear(std::uint8_t unit, float combine) {
    selectUnit(unit);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_ARB));
    glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, combine);
    glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, static_cast<GLfloat>(GL_EYE_LINEAR));
    glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, static_cast<GLfloat>(GL_EYE_LINEAR));
    glBindTexture(GL_TEXTURE_2D, glName);
}

// Texture objects, images, parameters, environments and coordinate
// generation. ES takes no internal formats 3 and 4 and has no GL_CLAMP: the
// formats are kept as RGBA (an RGB texture with alpha 1), the environment
// still following the format asked for, and GL_CLAMP samples with edge
// clamping while the shader blends in the border (FixedFunctionShaders).
// A texture of a size that is no power of two repeats in the shader, as
// WebGL 1 samples it only with edge clamping.
#include "platform/gles/FixedFunctionState.h"

#include <cstring>

namespace fixedgl {

namespace {

constexpr GLsizei kLargestEdge = 8192;

bool powerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

// ES format of an internal format, 0 when the layer has none for it.
GLenum esFormat(GLint internalFormat) {
    switch (internalFormat) {
        case 3:
        case GL_RGB:
        case GL_RGB8: return GL_RGB;
        case 4:
        case GL_RGBA:
        case GL_RGBA8: return GL_RGBA;
        default: return 0;
    }
}

// Makes the texture the one bound on the ES active unit, for an upload or
// a parameter: where it is bound already, else on the active unit.
void bindForEdit(Context& c, TextureObject& t) {
    for (int u = 0; u < kUnits; ++u)
        if (t.esName != 0 && c.sentTextureValid[u] && c.sentTexture[u] == t.esName) {
            if (c.sentActiveUnit != u) {
                c.es.activeTexture(GL_TEXTURE0 + u);
                c.sentActiveUnit = u;
            }
            return;
        }
    sendTexture(c, c.sentActiveUnit < 0 ? 0 : c.sentActiveUnit, t);
}

// The sampler's own modes: repeat only where ES can, edge clamping
// elsewhere; no mipmaps.
void sendParameters(Context& c, const TextureObject& t) {
    const bool pot = t.width == 0 || (powerOfTwo(t.width) && powerOfTwo(t.height));
    auto wrap = [pot](GLint mode) { return mode == GL_REPEAT && pot ? GL_REPEAT : GL_CLAMP_TO_EDGE; };
    c.es.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap(t.wrapS));
    c.es.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap(t.wrapT));
    c.es.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.minFilter == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
    c.es.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.magFilter == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
}

bool validParameter(GLenum pname, GLint value) {
    switch (pname) {
        case GL_TEXTURE_WRAP_S:
        case GL_TEXTURE_WRAP_T: return value == GL_CLAMP || value == GL_REPEAT || value == GL_CLAMP_TO_EDGE;
        case GL_TEXTURE_MAG_FILTER: return value == GL_NEAREST || value == GL_LINEAR;
        case GL_TEXTURE_MIN_FILTER:
            // The mipmapped ones are taken; with one level the texture is incomplete, as in GL.
            return value == GL_NEAREST || value == GL_LINEAR || value == GL_NEAREST_MIPMAP_NEAREST ||
                   value == GL_LINEAR_MIPMAP_NEAREST || value == GL_NEAREST_MIPMAP_LINEAR ||
                   value == GL_LINEAR_MIPMAP_LINEAR;
        default: return false;
    }
}

// The combine state beyond the RGB function keeps its defaults: setting a
// default again is taken, anything else refused.
bool isCombineDefault(GLenum pname, float value) {
    const GLenum v = static_cast<GLenum>(value);
    switch (pname) {
        case GL_COMBINE_ALPHA_ARB: return v == GL_MODULATE;
        case GL_SOURCE0_RGB_ARB:
        case GL_SOURCE0_ALPHA_ARB: return v == GL_TEXTURE;
        case GL_SOURCE1_RGB_ARB:
        case GL_SOURCE1_ALPHA_ARB: return v == GL_PREVIOUS_ARB;
        case GL_OPERAND0_RGB_ARB:
        case GL_OPERAND1_RGB_ARB: return v == GL_SRC_COLOR;
        case GL_OPERAND0_ALPHA_ARB:
        case GL_OPERAND1_ALPHA_ARB: return v == GL_SRC_ALPHA;
        case GL_RGB_SCALE_ARB:
        case GL_ALPHA_SCALE: return value == 1.0f;
        default: return false;
    }
}

// Rows of `width` texels of `from` components, `alignment`-aligned, made
// tight rows of four components; alpha is 255 where there is none or
// `opaque` drops it (an RGB internal format).
void convertRows(const std::uint8_t* source, GLsizei width, GLsizei height, int from, bool opaque, int alignment,
                 std::vector<std::uint8_t>& out) {
    constexpr int to = 4;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * from;
    const std::size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    out.resize(static_cast<std::size_t>(width) * height * to);
    std::uint8_t* o = out.data();
    for (GLsizei y = 0; y < height; ++y) {
        const std::uint8_t* row = source + stride * y;
        for (GLsizei x = 0; x < width; ++x, row += from, o += to) {
            o[0] = row[0];
            o[1] = row[1];
            o[2] = row[2];
            o[3] = from == 4 && !opaque ? row[3] : 255;
        }
    }
}

}  // namespace

TextureObject& textureObject(Context& c, GLuint name) { return c.textures[name]; }

void sendTexture(Context& c, int unit, TextureObject& t) {
    const bool fresh = t.esName == 0;
    if (fresh) c.es.genTextures(1, &t.esName);
    if (c.sentTextureValid[unit] && c.sentTexture[unit] == t.esName) return;
    if (c.sentActiveUnit != unit) {
        c.es.activeTexture(GL_TEXTURE0 + unit);
        c.sentActiveUnit = unit;
    }
    c.es.bindTexture(GL_TEXTURE_2D, t.esName);
    c.sentTexture[unit] = t.esName;
    c.sentTextureValid[unit] = true;
    if (fresh) sendParameters(c, t);
}

void doBindTexture(Context& c, GLenum target, GLuint name) {
    if (target != GL_TEXTURE_2D) return raise(c, GL_INVALID_ENUM);
    TextureUnit& unit = c.units[c.activeUnit];
    unit.bound = name;
    unit.object = &textureObject(c, name);
    invalidateKey(c);
}

void doTexParameter(Context& c, GLenum target, GLenum pname, GLint value) {
    if (target != GL_TEXTURE_2D) return raise(c, GL_INVALID_ENUM);
    if (!validParameter(pname, value)) return raise(c, GL_INVALID_ENUM);
    TextureUnit& unit = c.units[c.activeUnit];
    TextureObject& t = textureObject(c, unit.bound);
    unit.object = &t;
    switch (pname) {
        case GL_TEXTURE_WRAP_S: t.wrapS = value; break;
        case GL_TEXTURE_WRAP_T: t.wrapT = value; break;
        case GL_TEXTURE_MIN_FILTER: t.minFilter = value; break;
        default: t.magFilter = value; break;
    }
    bindForEdit(c, t);
    sendParameters(c, t);
    invalidateKey(c);
}

void doTexEnv(Context& c, GLenum target, GLenum pname, float value) {
    if (target != GL_TEXTURE_ENV) return raise(c, GL_INVALID_ENUM);
    TextureUnit& unit = c.units[c.activeUnit];
    const GLenum v = static_cast<GLenum>(value);
    if (pname == GL_TEXTURE_ENV_MODE) {
        if (v != GL_MODULATE && v != GL_REPLACE && v != GL_DECAL && v != GL_ADD && v != GL_COMBINE_ARB)
            return raise(c, GL_INVALID_ENUM);
        unit.envMode = v;
    } else if (pname == GL_COMBINE_RGB_ARB) {
        if (v != GL_REPLACE && v != GL_MODULATE && v != GL_ADD) return raise(c, GL_INVALID_ENUM);
        unit.combineRgb = v;
    } else {
        if (!isCombineDefault(pname, value)) raise(c, GL_INVALID_ENUM);
        return;
    }
    invalidateKey(c);
}

// Only the generation mode is taken; the planes keep their defaults.
void doTexGen(Context& c, GLenum coord, GLenum pname, float value) {
    const GLenum v = static_cast<GLenum>(value);
    if ((coord != GL_S && coord != GL_T) || pname != GL_TEXTURE_GEN_MODE) return raise(c, GL_INVALID_ENUM);
    if (v != GL_EYE_LINEAR && v != GL_OBJECT_LINEAR) return raise(c, GL_INVALID_ENUM);
    TextureUnit& unit = c.units[c.activeUnit];
    (coord == GL_S ? unit.genModeS : unit.genModeT) = v;
    invalidateKey(c);
}

}  // namespace fixedgl

using namespace fixedgl;

void glGenTextures(GLsizei n, GLuint* textures) {
    Context* c = outsideBegin();
    if (c == nullptr) return;
    if (n < 0) return raise(*c, GL_INVALID_VALUE);
    for (GLsizei i = 0; i < n; ++i) {
        while (c->textures.count(c->nextTexture) != 0 || c->nextTexture == 0) ++c->nextTexture;
        textures[i] = c->nextTexture;
        textureObject(*c, c->nextTexture++);
    }
}

// Units that held a deleted texture fall back to texture 0, as in GL.
void glDeleteTextures(GLsizei n, const GLuint* textures) {
    Context* c = outsideBegin();
    if (c == nullptr) return;
    if (n < 0) return raise(*c, GL_INVALID_VALUE);
    for (GLsizei i = 0; i < n; ++i) {
        const GLuint name = textures[i];
        auto found = c->textures.find(name);
        if (name == 0 || found == c->textures.end()) continue;
        for (TextureUnit& unit : c->units)
            if (unit.bound == name) {
                unit.bound = 0;
                unit.object = &textureObject(*c, 0);
            }
        for (int u = 0; u < kUnits; ++u)
            if (c->sentTexture[u] == found->second.esName) c->sentTextureValid[u] = false;
        if (found->second.esName != 0) c->es.deleteTextures(1, &found->second.esName);
        c->textures.erase(found);
    }
    invalidateKey(*c);
}

void glBindTexture(GLenum target, GLuint texture) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::bindTexture, target, texture})) doBindTexture(*c, target, texture);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    if (Context* c = outsideBegin()) {
        ListOp op{Op::texParameter, target, pname};
        op.index = static_cast<std::uint32_t>(param);
        if (record(*c, op)) doTexParameter(*c, target, pname, param);
    }
}

void glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    if (Context* c = outsideBegin()) {
        ListOp op{Op::texEnv, target, pname};
        op.f[0] = param;
        if (record(*c, op)) doTexEnv(*c, target, pname, param);
    }
}

void glTexGenf(GLenum coord, GLenum pname, GLfloat param) {
    if (Context* c = outsideBegin()) {
        ListOp op{Op::texGen, coord, pname};
        op.f[0] = param;
        if (record(*c, op)) doTexGen(*c, coord, pname, param);
    }
}

// Level 0 only, at most 8192 texels a side, unsigned bytes in GL_RGB or
// GL_RGBA. Runs at once, also while a list is being compiled.
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels) {
    Context* c = outsideBegin();
    if (c == nullptr) return;
    if (target != GL_TEXTURE_2D) return raise(*c, GL_INVALID_ENUM);
    const GLenum internal = esFormat(internalFormat);
    if (internal == 0 || level != 0 || border != 0 || width < 0 || height < 0 || width > kLargestEdge ||
        height > kLargestEdge)
        return raise(*c, GL_INVALID_VALUE);
    if ((format != GL_RGB && format != GL_RGBA) || type != GL_UNSIGNED_BYTE) return raise(*c, GL_INVALID_ENUM);
    TextureUnit& unit = c->units[c->activeUnit];
    TextureObject& t = textureObject(*c, unit.bound);
    unit.object = &t;
    bindForEdit(*c, t);
    // ES keeps every texture as RGBA: software renderers sample four-byte
    // texels fastest, and an RGB texture reads alpha 1 either way. The
    // internal format (t.format) still decides what the environment does.
    const GLenum stored = GL_RGBA;
    const void* data = pixels;
    int alignment = c->unpackAlignment;
    if (pixels != nullptr && (format != stored || internal != stored)) {
        convertRows(static_cast<const std::uint8_t*>(pixels), width, height, format == GL_RGBA ? 4 : 3,
                    internal != GL_RGBA, c->unpackAlignment, c->scratch);
        data = c->scratch.data();
        alignment = 1;
    }
    if (c->sentUnpackAlignment != alignment) {
        c->es.pixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        c->sentUnpackAlignment = alignment;
    }
    c->es.texImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(stored), width, height, 0, stored, GL_UNSIGNED_BYTE, data);
    t.width = width;
    t.height = height;
    t.format = internal;
    sendParameters(*c, t);
    invalidateKey(*c);
}

// Alignments 1, 2, 4, 8; the other modes only at their defaults.
void glPixelStorei(GLenum pname, GLint param) {
    Context* c = outsideBegin();
    if (c == nullptr) return;
    if (pname == GL_PACK_ALIGNMENT || pname == GL_UNPACK_ALIGNMENT) {
        if (param != 1 && param != 2 && param != 4 && param != 8) return raise(*c, GL_INVALID_VALUE);
        (pname == GL_PACK_ALIGNMENT ? c->packAlignment : c->unpackAlignment) = param;
    } else if (param != 0) {
        raise(*c, GL_INVALID_ENUM);
    }
}

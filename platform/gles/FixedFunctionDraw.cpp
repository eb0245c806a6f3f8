// Drawing: the state of the GL 1.1 context becomes a shader variant, its
// uniforms, the textures of the units that draw and the vertex attributes;
// each goes to ES only when it differs from what ES has.
#include "platform/gles/FixedFunctionShaders.h"
#include "platform/gles/FixedFunctionState.h"

#include <cstdio>
#include <cstring>

namespace fixedgl {

namespace {

// A power of two has a single bit set: 64 & 63 is 0, but 96 & 95 is 64. Zero would pass the bit
// test, hence n > 0.
bool powerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

void sendFlag(Context& c, bool all, bool wanted, bool& sent, GLenum cap) {
    if (!all && wanted == sent) return;
    if (wanted)
        c.es.enable(cap);
    else
        c.es.disable(cap);
    sent = wanted;
}

Stage stageOf(const TextureUnit& unit, bool alpha) {
    switch (unit.envMode) {
        // REPLACE takes alpha from the texture only when it has one; an RGB texture replaces the
        // colour and leaves the incoming alpha.
        case GL_REPLACE: return alpha ? Stage::replace : Stage::replaceColor;
        case GL_DECAL: return Stage::decal;
        case GL_ADD: return Stage::add;
        case GL_COMBINE_ARB:
            return unit.combineRgb == GL_REPLACE ? Stage::combineReplace
                   : unit.combineRgb == GL_ADD   ? Stage::combineAdd
                                                 : Stage::combineModulate;
        default: return Stage::modulate;
    }
}

Generation generationOf(bool on, GLenum mode) {
    if (!on) return Generation::off;
    return mode == GL_OBJECT_LINEAR ? Generation::objectLinear : Generation::eyeLinear;
}

// GL_CLAMP blends in the border only where the filter is linear; the
// magnification filter decides for both.
Wrap wrapOf(const Context& c, const TextureObject& t, GLint mode) {
    if (mode == GL_CLAMP)
        return t.magFilter == GL_LINEAR && !c.options.clampToEdgeOnly ? Wrap::border : Wrap::sampler;
    // ES 2.0 repeats only textures whose sides are both powers of two, so a 640 by 480 one gets
    // Wrap::repeat and a 256 by 256 one stays with the sampler.
    if (mode == GL_REPEAT && !(powerOfTwo(t.width) && powerOfTwo(t.height))) return Wrap::repeat;
    return Wrap::sampler;
}

// A unit draws when 2D texturing is on and its texture is complete: level
// 0 defined and a filter that needs no other level.
UnitKey unitKey(const Context& c, int u) {
    const TextureUnit& unit = c.units[u];
    UnitKey k;
    // A default key stands for a unit that does not draw. A key with another stage therefore
    // implies that the unit has an object, which prepareDraw relies on when it dereferences it.
    if (!unit.texture2D || unit.object == nullptr) return k;
    const TextureObject& t = *unit.object;
    if (t.width <= 0 || t.height <= 0 || (t.minFilter != GL_NEAREST && t.minFilter != GL_LINEAR)) return k;
    k.stage = stageOf(unit, t.format == GL_RGBA);
    k.genS = generationOf(unit.genS, unit.genModeS);
    k.genT = generationOf(unit.genT, unit.genModeT);
    k.wrapS = wrapOf(c, t, t.wrapS);
    k.wrapT = wrapOf(c, t, t.wrapT);
    // Whether the matrix is the identity is part of the key, so a change to or from identity picks
    // another variant and must invalidate the key, as must a change to anything else read here.
    k.plainMatrix = isIdentity(unit.matrix);
    return k;
}

GLuint compileShader(Context& c, GLenum type, const std::string& source, std::uint32_t key) {
    const GLuint shader = c.es.createShader(type);
    const GLchar* text = source.c_str();
    c.es.shaderSource(shader, 1, &text, nullptr);
    c.es.compileShader(shader);
    GLint ok = GL_FALSE;
    c.es.getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = "";
        c.es.getShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "fixed-function layer: shader variant %06x does not compile: %s\n", key, log);
    }
    return shader;
}

std::unique_ptr<Program> buildProgram(Context& c, std::uint32_t key) {
    auto p = std::make_unique<Program>();
    p->key = key;
    const GLuint vertex = compileShader(c, GL_VERTEX_SHADER, vertexShaderSource(key), key);
    const GLuint fragment = compileShader(c, GL_FRAGMENT_SHADER, fragmentShaderSource(key), key);
    p->esName = c.es.createProgram();
    c.es.attachShader(p->esName, vertex);
    c.es.attachShader(p->esName, fragment);
    // Locations take effect only at the link, so they are bound first. Every variant then shares
    // them, and the cached attribute state holds across program switches.
    c.es.bindAttribLocation(p->esName, kPosition, "aPosition");
    c.es.bindAttribLocation(p->esName, kColor, "aColor");
    c.es.bindAttribLocation(p->esName, kTexCoord0, "aTexCoord0");
    c.es.bindAttribLocation(p->esName, kTexCoord1, "aTexCoord1");
    c.es.linkProgram(p->esName);
    c.es.deleteShader(vertex);
    c.es.deleteShader(fragment);
    GLint linked = GL_FALSE;
    c.es.getProgramiv(p->esName, GL_LINK_STATUS, &linked);
    p->ok = linked == GL_TRUE;
    ++c.stats.programsBuilt;
    if (!p->ok) {
        char log[512] = "";
        c.es.getProgramInfoLog(p->esName, sizeof log, nullptr, log);
        std::fprintf(stderr, "fixed-function layer: shader variant %06x does not link: %s\n", key, log);
        // A failed program is returned and cached as well, with ok false, so the same key is not
        // compiled again on each draw.
        return p;
    }
    // Made current because uniform1i acts on the program in use. sentProgram is updated with it,
    // so prepareDraw does not switch a second time.
    c.es.useProgram(p->esName);
    c.sentProgram = p->esName;
    ++c.stats.programSwitches;
    p->mvp = c.es.getUniformLocation(p->esName, "uMvp");
    p->modelView = c.es.getUniformLocation(p->esName, "uModelView");
    const char* const matrices[kUnits] = {"uTextureMatrix0", "uTextureMatrix1"};
    const char* const sizes[kUnits] = {"uTextureSize0", "uTextureSize1"};
    const char* const samplers[kUnits] = {"uTexture0", "uTexture1"};
    for (int u = 0; u < kUnits; ++u) {
        p->textureMatrix[u] = c.es.getUniformLocation(p->esName, matrices[u]);
        p->textureSize[u] = c.es.getUniformLocation(p->esName, sizes[u]);
        const GLint sampler = c.es.getUniformLocation(p->esName, samplers[u]);
        // A sampler keeps its unit number for good, so it is set once here. A location of -1 means
        // that the variant has no such uniform.
        if (sampler >= 0) c.es.uniform1i(sampler, u);
    }
    return p;
}

// The last program is tried first, then a linear search by key, and a new variant is built only
// when neither finds one. The returned pointer stays good as the list grows, since each Program is
// allocated on its own.
Program* programFor(Context& c, std::uint32_t key) {
    if (c.program != nullptr && c.program->key == key) return c.program;
    for (auto& p : c.programs)
        if (p->key == key) return p.get();
    c.programs.push_back(buildProgram(c, key));
    return c.programs.back().get();
}

void sendMatrix(Context& c, GLint location, const Matrix& m, unsigned version, unsigned& sent) {
    // Versions stand for contents: equal numbers mean that this program already has the matrix.
    // Uniform values belong to a program, so the sent version is kept per program and not per
    // context.
    if (location < 0 || sent == version) return;
    c.es.uniformMatrix4fv(location, 1, GL_FALSE, m.m);
    sent = version;
    ++c.stats.uniformUploads;
}

void sendUniforms(Context& c, Program& p) {
    // The product is computed anew only when either factor has a new version. It then takes a
    // fresh version itself, so that each program sees at its next draw that its copy is old.
    if (c.mvpModelView != c.modelViewVersion || c.mvpProjection != c.projectionVersion) {
        c.mvp = multiply(c.projection, c.modelView);
        c.mvpModelView = c.modelViewVersion;
        c.mvpProjection = c.projectionVersion;
        c.mvpVersion = c.nextVersion++;
    }
    sendMatrix(c, p.mvp, c.mvp, c.mvpVersion, p.mvpVersion);
    sendMatrix(c, p.modelView, c.modelView, c.modelViewVersion, p.modelViewVersion);
    for (int u = 0; u < kUnits; ++u) {
        const TextureUnit& unit = c.units[u];
        sendMatrix(c, p.textureMatrix[u], unit.matrix, unit.matrixVersion, p.textureMatrixVersion[u]);
        if (p.textureSize[u] < 0 || unit.object == nullptr) continue;
        const float w = static_cast<float>(unit.object->width), h = static_cast<float>(unit.object->height);
        if (p.sentSize[u][0] == w && p.sentSize[u][1] == h) continue;
        c.es.uniform2f(p.textureSize[u], w, h);
        p.sentSize[u][0] = w;
        p.sentSize[u][1] = h;
        ++c.stats.uniformUploads;
    }
}

void bindArrayBuffer(Context& c, GLuint buffer) {
    if (c.sentArrayBuffer == buffer) return;
    c.es.bindBuffer(GL_ARRAY_BUFFER, buffer);
    c.sentArrayBuffer = buffer;
}

void sendArray(Context& c, GLuint location, GLuint buffer, GLint size, GLsizei stride, std::intptr_t offset) {
    AttributeBinding& a = c.attributes[location];
    if (!a.array) {
        c.es.enableVertexAttribArray(location);
        a.array = true;
        // The constant is forgotten when an array takes over, since drawing from an enabled array
        // leaves the attribute's constant value undefined.
        a.constantKnown = false;
    }
    // An attribute remembers its buffer from vertexAttribPointer, so with an unchanged source not
    // even the buffer binding is needed. Disabling an array does not lose this either.
    if (a.buffer == buffer && a.size == size && a.stride == stride && a.offset == offset) return;
    bindArrayBuffer(c, buffer);
    c.es.vertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    a.buffer = buffer;
    a.size = size;
    a.stride = stride;
    a.offset = offset;
}

void sendConstant(Context& c, GLuint location, const float* value) {
    AttributeBinding& a = c.attributes[location];
    if (a.array) {
        c.es.disableVertexAttribArray(location);
        a.array = false;
    }
    if (a.constantKnown && std::memcmp(a.constant, value, sizeof a.constant) == 0) return;
    c.es.vertexAttrib4fv(location, value);
    std::memcpy(a.constant, value, sizeof a.constant);
    a.constantKnown = true;
}

// Switches off an array that the variant does not read, so the draw does not depend on an old
// buffer. The remembered source is kept, and a later sendArray with the same one only enables the
// array again.
void sendUnused(Context& c, GLuint location) {
    AttributeBinding& a = c.attributes[location];
    if (!a.array) return;
    c.es.disableVertexAttribArray(location);
    a.array = false;
    a.constantKnown = false;
}

}  // namespace

void sendRasterState(Context& c) {
    const RasterState& r = c.raster;
    RasterState& s = c.sent;
    // While sentValid is false, s says nothing of what ES has, so the comparisons are overridden.
    // Viewport and scissor go by their own set flags instead.
    const bool all = !c.sentValid;
    sendFlag(c, all, r.blend, s.blend, GL_BLEND);
    sendFlag(c, all, r.depthTest, s.depthTest, GL_DEPTH_TEST);
    sendFlag(c, all, r.cullFace, s.cullFace, GL_CULL_FACE);
    sendFlag(c, all, r.scissorTest, s.scissorTest, GL_SCISSOR_TEST);
    sendFlag(c, all, r.dither, s.dither, GL_DITHER);
    if (all || r.blendSrc != s.blendSrc || r.blendDst != s.blendDst) c.es.blendFunc(r.blendSrc, r.blendDst);
    if (all || r.depthFunc != s.depthFunc) c.es.depthFunc(r.depthFunc);
    if (all || r.depthMask != s.depthMask) c.es.depthMask(r.depthMask ? GL_TRUE : GL_FALSE);
    if (all || r.depthNear != s.depthNear || r.depthFar != s.depthFar) c.es.depthRangef(r.depthNear, r.depthFar);
    if (all || r.cullMode != s.cullMode) c.es.cullFace(r.cullMode);
    if (all || std::memcmp(r.clearColor, s.clearColor, sizeof r.clearColor) != 0)
        c.es.clearColor(r.clearColor[0], r.clearColor[1], r.clearColor[2], r.clearColor[3]);
    // Sent only once the caller has set it; until then ES keeps its own default, the size of the
    // surface.
    if (r.viewportSet && (!s.viewportSet || std::memcmp(r.viewport, s.viewport, sizeof r.viewport) != 0))
        c.es.viewport(r.viewport[0], r.viewport[1], r.viewport[2], r.viewport[3]);
    if (r.scissorSet && (!s.scissorSet || std::memcmp(r.scissor, s.scissor, sizeof r.scissor) != 0))
        c.es.scissor(r.scissor[0], r.scissor[1], r.scissor[2], r.scissor[3]);
    s = r;
    c.sentValid = true;
}

namespace {

// Everything a draw needs but the call itself; false when nothing may be drawn.
bool prepareDraw(Context& c, GLuint buffer, std::intptr_t offset, const VertexLayout& layout) {
    if (!c.keyValid) {
        const UnitKey units[kUnits] = {unitKey(c, 0), unitKey(c, 1)};
        c.key = packKey(units);
        c.keyValid = true;
    }
    Program* p = programFor(c, c.key);
    c.program = p;
    if (!p->ok) {
        raise(c, GL_INVALID_OPERATION);
        return false;
    }
    if (c.sentProgram != p->esName) {
        c.es.useProgram(p->esName);
        c.sentProgram = p->esName;
        ++c.stats.programSwitches;
    }
    // Uniform calls act on the program in use, so this must follow useProgram.
    sendUniforms(c, *p);
    sendRasterState(c);

    sendArray(c, kPosition, buffer, 3, layout.stride, offset);
    for (int a = 0; a < kVaryings; ++a) {
        // Attribute 0 is the colour, and 1 and 2 are the coordinates of units 0 and 1, which
        // requires their locations to follow kColor without gaps.
        const GLuint location = kColor + a;
        const bool used = a == 0 ? usesColor(c.key) : unitOfKey(c.key, a - 1).stage != Stage::off;
        if (!used) {
            sendUnused(c, location);
        } else if (layout.offset[a] >= 0) {
            sendArray(c, location, buffer, layout.size[a], layout.stride, offset + layout.offset[a]);
        } else {
            // Without an offset one value serves the whole draw: the one fixed while packing, or
            // else the context's current colour or coordinates at this moment.
            const float* value = layout.fixed[a] ? layout.value[a] : a == 0 ? c.color : c.units[a - 1].texCoord;
            sendConstant(c, location, value);
        }
    }
    for (int u = 0; u < kUnits; ++u)
        if (unitOfKey(c.key, u).stage != Stage::off) sendTexture(c, u, *c.units[u].object);
    return true;
}

}  // namespace

void drawArrays(Context& c, GLenum mode, GLsizei count, GLuint buffer, std::intptr_t offset,
                const VertexLayout& layout) {
    if (!prepareDraw(c, buffer, offset, layout)) return;
    c.es.drawArrays(mode, 0, count);
    ++c.stats.draws;
}

void drawElements(Context& c, GLenum mode, GLsizei count, GLuint indices, std::intptr_t first, GLuint buffer,
                  std::intptr_t offset, const VertexLayout& layout) {
    if (!prepareDraw(c, buffer, offset, layout)) return;
    if (c.sentElementBuffer != indices) {
        c.es.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        c.sentElementBuffer = indices;
    }
    // Indices are 16-bit and count from the vertex at offset, so one draw reaches at most 65536
    // vertices. The argument first is a byte position in the index buffer.
    c.es.drawElements(mode, count, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(first));
    ++c.stats.draws;
}

}  // namespace fixedgl

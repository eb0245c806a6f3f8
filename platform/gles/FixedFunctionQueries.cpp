// What a program may ask of the context: its strings, some of its state,
// and the pixels of the picture.
#include "platform/gles/FixedFunctionState.h"

#include <algorithm>
#include <cstring>

using namespace fixedgl;

namespace {

constexpr char kExtensions[] = "GL_ARB_multitexture GL_ARB_texture_env_combine";

// Copies the text, and turns a null answer into an empty string, since building a std::string from
// null is undefined.
std::string esString(Context& c, GLenum name) {
    const GLubyte* text = c.es.getString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// `known` tells a capability that is off from a name that is not a capability here; both return
// false. The texture names refer to the active unit.
bool enabled(const Context& c, GLenum cap, bool& known) {
    const TextureUnit& unit = c.units[c.activeUnit];
    const RasterState& r = c.raster;
    known = true;
    switch (cap) {
    case GL_TEXTURE_2D:
        return unit.texture2D;
    case GL_TEXTURE_GEN_S:
        return unit.genS;
    case GL_TEXTURE_GEN_T:
        return unit.genT;
    case GL_BLEND:
        return r.blend;
    case GL_DEPTH_TEST:
        return r.depthTest;
    case GL_CULL_FACE:
        return r.cullFace;
    case GL_SCISSOR_TEST:
        return r.scissorTest;
    case GL_DITHER:
        return r.dither;
    default:
        known = false;
        return false;
    }
}

// Integer state; false for a name the layer does not answer.
bool integerState(const Context& c, GLenum pname, GLint* out) {
    // Most names write one value, but the viewport and scissor box write four and the polygon mode
    // and viewport limits two, so `out` must have room for what the name needs.
    const RasterState& r = c.raster;
    switch (pname) {
    case GL_MATRIX_MODE:
        *out = static_cast<GLint>(c.matrixMode);
        return true;
    case GL_ACTIVE_TEXTURE_ARB:
        *out = GL_TEXTURE0 + c.activeUnit;
        return true;
    case GL_CLIENT_ACTIVE_TEXTURE_ARB:
        *out = GL_TEXTURE0 + c.clientActiveUnit;
        return true;
    case GL_MAX_TEXTURE_UNITS_ARB:
        *out = kUnits;
        return true;
    case GL_TEXTURE_BINDING_2D:
        *out = static_cast<GLint>(c.units[c.activeUnit].bound);
        return true;
    case GL_VIEWPORT:
        std::copy(r.viewport, r.viewport + 4, out);
        return true;
    case GL_SCISSOR_BOX:
        std::copy(r.scissor, r.scissor + 4, out);
        return true;
    case GL_DEPTH_FUNC:
        *out = static_cast<GLint>(r.depthFunc);
        return true;
    case GL_DEPTH_WRITEMASK:
        *out = r.depthMask ? GL_TRUE : GL_FALSE;
        return true;
    case GL_BLEND_SRC:
        *out = static_cast<GLint>(r.blendSrc);
        return true;
    case GL_BLEND_DST:
        *out = static_cast<GLint>(r.blendDst);
        return true;
    case GL_CULL_FACE_MODE:
        *out = static_cast<GLint>(r.cullMode);
        return true;
    case GL_POLYGON_MODE:
        // One mode is kept for both faces, and GL reports front and back separately, so it is
        // written twice.
        out[0] = out[1] = static_cast<GLint>(c.polygonMode);
        return true;
    case GL_LIST_INDEX:
        *out = c.recording ? static_cast<GLint>(c.recordingName) : 0;
        return true;
    case GL_LIST_MODE:
        *out = c.recordingExecutes ? GL_COMPILE_AND_EXECUTE : GL_COMPILE;
        return true;
    case GL_PACK_ALIGNMENT:
        *out = c.packAlignment;
        return true;
    case GL_UNPACK_ALIGNMENT:
        *out = c.unpackAlignment;
        return true;
    // The limits are those of the context underneath.
    case GL_MAX_TEXTURE_SIZE:
    case GL_MAX_VIEWPORT_DIMS:
    case GL_MAX_RENDERBUFFER_SIZE:
        c.es.getIntegerv(pname, out);
        return true;
    default:
        return false;
    }
}

// Points into the context rather than copying, so the result follows later changes. Null means the
// name is not a matrix.
const Matrix* matrixState(const Context& c, GLenum pname) {
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
        return &c.modelView;
    case GL_PROJECTION_MATRIX:
        return &c.projection;
    case GL_TEXTURE_MATRIX:
        return &c.units[c.activeUnit].matrix;
    default:
        return nullptr;
    }
}

// Bytes per pixel in the caller's buffer; 0 marks a format that glReadPixels refuses.
int componentsOf(GLenum format) { return format == GL_RGB ? 3 : format == GL_RGBA || format == GL_BGRA ? 4 : 0; }

}  // namespace

const GLubyte* glGetString(GLenum name) {
    Context* c = outsideBegin();
    if (c == nullptr) return nullptr;
    // The strings are built on the first call and kept in the context, because the caller receives
    // pointers into them that must stay valid. The renderer can serve as the mark: its suffix
    // makes it non-empty even if ES returns no text.
    if (c->renderer.empty()) {
        c->vendor = esString(*c, GL_VENDOR);
        c->renderer = esString(*c, GL_RENDERER) + " (fixed-function layer)";
        // Begins with the number because programs parse the GL version from the front of the
        // string.
        c->version = "1.1 (fixed-function layer over " + esString(*c, GL_VERSION) + ")";
    }
    switch (name) {
    case GL_VENDOR:
        return reinterpret_cast<const GLubyte*>(c->vendor.c_str());
    case GL_RENDERER:
        return reinterpret_cast<const GLubyte*>(c->renderer.c_str());
    case GL_VERSION:
        return reinterpret_cast<const GLubyte*>(c->version.c_str());
    case GL_EXTENSIONS:
        return reinterpret_cast<const GLubyte*>(kExtensions);
    default:
        raise(*c, GL_INVALID_ENUM);
        return nullptr;
    }
}

GLboolean glIsEnabled(GLenum cap) {
    Context* c = outsideBegin();
    if (c == nullptr) return GL_FALSE;
    bool known = false;
    const bool on = enabled(*c, cap, known);
    if (!known) raise(*c, GL_INVALID_ENUM);
    return on ? GL_TRUE : GL_FALSE;
}

void glGetIntegerv(GLenum pname, GLint* params) {
    Context* c = outsideBegin();
    if (c == nullptr || params == nullptr) return;
    bool known = false;
    // Capabilities are tried first, then the integer state, and the error is raised when neither
    // knows the name. In that case `params` is left untouched.
    const bool on = enabled(*c, pname, known);
    if (known)
        *params = on ? 1 : 0;
    else if (!integerState(*c, pname, params))
        raise(*c, GL_INVALID_ENUM);
}

void glGetFloatv(GLenum pname, GLfloat* params) {
    Context* c = outsideBegin();
    if (c == nullptr || params == nullptr) return;
    // Copies 16 floats in the column order GL uses, with no transposing.
    if (const Matrix* m = matrixState(*c, pname)) {
        std::memcpy(params, m->m, sizeof m->m);
        return;
    }
    switch (pname) {
    case GL_CURRENT_COLOR:
        std::memcpy(params, c->color, sizeof c->color);
        return;
    case GL_CURRENT_TEXTURE_COORDS:
        std::memcpy(params, c->units[c->activeUnit].texCoord, 4 * sizeof(float));
        return;
    case GL_COLOR_CLEAR_VALUE:
        std::memcpy(params, c->raster.clearColor, sizeof c->raster.clearColor);
        return;
    case GL_DEPTH_RANGE:
        params[0] = c->raster.depthNear;
        params[1] = c->raster.depthFar;
        return;
    default:
        break;
    }
    // Names without float state of their own go through the integer query and are converted. Four
    // entries hold the longest answer integerState gives.
    GLint values[4] = {0, 0, 0, 0};
    bool known = false;
    const bool on = enabled(*c, pname, known);
    if (known) {
        params[0] = on ? 1.0f : 0.0f;
    } else if (integerState(*c, pname, values)) {
        // Must agree with the number of values integerState writes for the name. A new name with
        // several values has to be added here too, or just its first value reaches the caller.
        const int n = pname == GL_VIEWPORT || pname == GL_SCISSOR_BOX             ? 4
                      : pname == GL_POLYGON_MODE || pname == GL_MAX_VIEWPORT_DIMS ? 2
                                                                                  : 1;
        for (int i = 0; i < n; ++i) params[i] = static_cast<GLfloat>(values[i]);
    } else {
        raise(*c, GL_INVALID_ENUM);
    }
}

// The picture has one colour buffer; naming it in any of GL's ways is taken.
void glReadBuffer(GLenum mode) {
    Context* c = outsideBegin();
    if (c == nullptr) return;
    // Nothing is stored: an accepted mode has no effect on later reads, and other values raise an
    // error.
    if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_LEFT && mode != GL_BACK_LEFT &&
        mode != GL_COLOR_ATTACHMENT0)
        raise(*c, GL_INVALID_ENUM);
}

// Unsigned bytes as GL_RGB, GL_RGBA or GL_BGRA, rows padded to the pack
// alignment. ES reads RGBA; the rest is converted here.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels) {
    Context* c = outsideBegin();
    if (c == nullptr) return;
    const int components = componentsOf(format);
    if (components == 0 || type != GL_UNSIGNED_BYTE) return raise(*c, GL_INVALID_ENUM);
    if (width < 0 || height < 0) return raise(*c, GL_INVALID_VALUE);
    if (width == 0 || height == 0 || pixels == nullptr) return;
    // Widened before multiplying, so that a large width can't overflow int.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
    const std::size_t align = static_cast<std::size_t>(c->packAlignment);
    // Rounds up to the next multiple of the alignment, which must not be zero. For GL_RGB at width
    // 5 and alignment 4, 15 bytes become a stride of 16.
    const std::size_t stride = (rowBytes + align - 1) / align * align;
    auto* out = static_cast<std::uint8_t*>(pixels);
    // ES can write straight into the caller's memory when neither conversion nor padding is
    // needed. GL_RGBA at width 3 with alignment 8 has 12-byte rows and a stride of 16, so it takes
    // the path through scratch.
    if (format == GL_RGBA && stride == rowBytes) {
        c->es.readPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
        return;
    }
    // Holds the picture as RGBA rows without padding. It belongs to the context, so its memory is
    // reused by later reads.
    c->scratch.resize(static_cast<std::size_t>(width) * height * 4);
    c->es.readPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, c->scratch.data());
    const bool swap = format == GL_BGRA;
    for (GLsizei row = 0; row < height; ++row) {
        const std::uint8_t* from = c->scratch.data() + static_cast<std::size_t>(row) * width * 4;
        // Source rows are width * 4 bytes apart and target rows `stride` apart. The padding at the
        // end of a target row is not written, and the row order is kept.
        std::uint8_t* to = out + stride * row;
        for (GLsizei i = 0; i < width; ++i, from += 4, to += components) {
            // GL_BGRA puts blue first, so bytes 0 and 2 trade places: RGBA 10, 20, 30, 40 is
            // written as 30, 20, 10, 40.
            to[0] = from[swap ? 2 : 0];
            to[1] = from[1];
            to[2] = from[swap ? 0 : 2];
            // A GL_RGB pixel has no fourth byte; writing one would spill into the next pixel or
            // past the end of the row.
            if (components == 4) to[3] = from[3];
        }
    }
}

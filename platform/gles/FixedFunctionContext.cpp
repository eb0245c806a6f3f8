// Contexts, errors, list recording, and the GL 1.1 entry points of the
// raster state: enables, blending, depth, culling, polygon mode, clear,
// viewport and scissor.
#include "platform/gles/FixedFunctionState.h"

#include <cstring>

namespace fixedgl {

namespace {

// The context that every entry point here acts on; with null, the calls do nothing. This pointer
// does not own the context: destroyContext clears it when the context it names is freed.
Context* currentOne = nullptr;

// Only stores the flag; ES learns of it at the next sendRasterState, from a draw or a clear. False
// tells doEnable that the capability is not a raster flag.
bool setRaster(RasterState& r, GLenum cap, bool on) {
    switch (cap) {
        case GL_BLEND: r.blend = on; return true;
        case GL_DEPTH_TEST: r.depthTest = on; return true;
        case GL_CULL_FACE: r.cullFace = on; return true;
        case GL_SCISSOR_TEST: r.scissorTest = on; return true;
        case GL_DITHER: r.dither = on; return true;
        default: return false;
    }
}

bool isBlendFactor(GLenum f, bool source) {
    switch (f) {
        case GL_ZERO:
        case GL_ONE:
        case GL_SRC_ALPHA:
        case GL_ONE_MINUS_SRC_ALPHA:
        case GL_DST_ALPHA:
        case GL_ONE_MINUS_DST_ALPHA:
        case GL_SRC_COLOR:
        case GL_ONE_MINUS_SRC_COLOR:
        case GL_DST_COLOR:
        case GL_ONE_MINUS_DST_COLOR: return true;
        case GL_SRC_ALPHA_SATURATE: return source;
        default: return false;
    }
}

// Works as a range test because the eight comparison enums are consecutive, from GL_NEVER to
// GL_ALWAYS.
bool isCompare(GLenum f) { return f >= GL_NEVER && f <= GL_ALWAYS; }

bool isFace(GLenum f) { return f == GL_FRONT || f == GL_BACK || f == GL_FRONT_AND_BACK; }

float unit(double v) { return static_cast<float>(v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v); }

}  // namespace

Context* current() { return currentOne; }

Context* outsideBegin() {
    Context* c = currentOne;
    // While a list is recorded the check is skipped: glBegin may then have been stored without
    // running, so inBegin need not match the calls being compiled.
    if (c != nullptr && c->inBegin && !c->recording) {
        raise(*c, GL_INVALID_OPERATION);
        return nullptr;
    }
    return c;
}

Context* createContext(const EsFunctions& es, const ContextOptions& options) {
    Context* c = new Context;
    c->es = es;
    c->options = options;
    return c;
}

void makeCurrent(Context* context) { currentOne = context; }
Context* currentContext() { return currentOne; }

void destroyContext(Context* context) {
    // Cleared before the delete, so that later calls find null and not a dangling pointer.
    if (context == currentOne) currentOne = nullptr;
    delete context;
}

Statistics statistics() { return currentOne != nullptr ? currentOne->stats : Statistics{}; }

void raise(Context& c, GLenum error) {
    // Keeps the first error until glGetError takes it; later ones are dropped.
    if (c.error == GL_NO_ERROR) c.error = error;
}

// Decides whether the caller also executes: true with no list open, otherwise the operation is
// appended and recordingExecutes answers. An argument that only a do function checks therefore
// raises no error while a list is merely recorded.
bool record(Context& c, const ListOp& op) {
    if (!c.recording) return true;
    c.recording->ops.push_back(op);
    return c.recordingExecutes;
}

void doEnable(Context& c, GLenum cap, bool on) {
    // The list operation holds only the capability, so the unit is the one active when this runs,
    // not when it was recorded.
    TextureUnit& unit = c.units[c.activeUnit];
    switch (cap) {
        case GL_TEXTURE_2D: unit.texture2D = on; break;
        case GL_TEXTURE_GEN_S: unit.genS = on; break;
        case GL_TEXTURE_GEN_T: unit.genT = on; break;
        default:
            // Switching off what the layer does not have leaves it as asked.
            if (!setRaster(c.raster, cap, on) && on) raise(c, GL_INVALID_ENUM);
            // Raster flags are no part of the shader key, so the key stays valid. The texture
            // switches above go on to the invalidation, since unitKey reads them.
            return;
    }
    invalidateKey(c);
}

void doBlendFunc(Context& c, GLenum src, GLenum dst) {
    if (!isBlendFactor(src, true) || !isBlendFactor(dst, false)) return raise(c, GL_INVALID_ENUM);
    c.raster.blendSrc = src;
    c.raster.blendDst = dst;
}

void doDepthFunc(Context& c, GLenum func) {
    if (!isCompare(func)) return raise(c, GL_INVALID_ENUM);
    c.raster.depthFunc = func;
}

void doCullFace(Context& c, GLenum mode) {
    if (!isFace(mode)) return raise(c, GL_INVALID_ENUM);
    c.raster.cullMode = mode;
}

// Only filled polygons are drawn.
void doPolygonMode(Context& c, GLenum face, GLenum mode) {
    if (!isFace(face)) return raise(c, GL_INVALID_ENUM);
    if (mode != GL_FILL) return raise(c, GL_INVALID_ENUM);
    c.polygonMode = mode;
}

// The clear obeys the scissor test and the depth mask, as a draw does.
void doClear(Context& c, GLbitfield mask) {
    constexpr GLbitfield kKnown = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ACCUM_BUFFER_BIT;
    if (mask & ~kKnown) return raise(c, GL_INVALID_VALUE);
    // The accumulation bit is valid in GL 1.1 but has no ES buffer, so it is dropped: a mask of
    // that bit alone returns without an error or an ES call.
    const GLbitfield es = mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (es == 0) return;
    // Clear colour, depth mask and scissor are held back until a draw or a clear, so they must
    // reach ES before the clear that uses them.
    sendRasterState(c);
    c.es.clear(es);
}

void doBox(Context& c, const ListOp& op) {
    // Unpacks what setBox packed: x and y in a and b, width in index, height in f[0]. A negative x
    // survives the trip through the unsigned field: -8 becomes 4294967288 and is cast back to -8.
    const bool viewport = op.op == Op::viewport;
    GLint* box = viewport ? c.raster.viewport : c.raster.scissor;
    box[0] = static_cast<GLint>(op.a);
    box[1] = static_cast<GLint>(op.b);
    box[2] = static_cast<GLint>(op.index);
    box[3] = static_cast<GLint>(op.f[0]);
    (viewport ? c.raster.viewportSet : c.raster.scissorSet) = true;
}

}  // namespace fixedgl

using namespace fixedgl;

void glEnable(GLenum cap) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::enable, cap})) doEnable(*c, cap, true);
}

void glDisable(GLenum cap) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::disable, cap})) doEnable(*c, cap, false);
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::blendFunc, sfactor, dfactor})) doBlendFunc(*c, sfactor, dfactor);
}

void glDepthFunc(GLenum func) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::depthFunc, func})) doDepthFunc(*c, func);
}

void glDepthMask(GLboolean flag) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::depthMask, flag})) c->raster.depthMask = flag != GL_FALSE;
}

// Kept as floats, clamped to [0, 1] as GL does.
void glDepthRange(GLclampd zNear, GLclampd zFar) {
    if (Context* c = outsideBegin()) {
        ListOp op{Op::depthRange};
        // Clamped before recording, so a list holds the value that is applied: 1.5 is stored as 1.
        op.f[0] = unit(zNear);
        op.f[1] = unit(zFar);
        if (record(*c, op)) {
            c->raster.depthNear = op.f[0];
            c->raster.depthFar = op.f[1];
        }
    }
}

void glCullFace(GLenum mode) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::cullFace, mode})) doCullFace(*c, mode);
}

void glPolygonMode(GLenum face, GLenum mode) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::polygonMode, face, mode})) doPolygonMode(*c, face, mode);
}

void glClear(GLbitfield mask) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::clear, mask})) doClear(*c, mask);
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    if (Context* c = outsideBegin()) {
        ListOp op{Op::clearColor};
        const float rgba[4] = {red, green, blue, alpha};
        for (int i = 0; i < 4; ++i) op.f[i] = unit(rgba[i]);
        if (record(*c, op)) std::memcpy(c->raster.clearColor, op.f, sizeof op.f);
    }
}

namespace {

void setBox(Context& c, Op op, GLint x, GLint y, GLsizei width, GLsizei height) {
    // Checked ahead of record, unlike the enum arguments of the other calls: a negative size
    // raises its error at once and never enters a list.
    if (width < 0 || height < 0) return raise(c, GL_INVALID_VALUE);
    ListOp o{op};
    o.a = static_cast<GLenum>(x);
    o.b = static_cast<GLenum>(y);
    o.index = static_cast<std::uint32_t>(width);
    o.f[0] = static_cast<float>(height);
    if (record(c, o)) doBox(c, o);
}

}  // namespace

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (Context* c = outsideBegin()) setBox(*c, Op::viewport, x, y, width, height);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (Context* c = outsideBegin()) setBox(*c, Op::scissor, x, y, width, height);
}

// Every primitive is drawn at its glEnd: nothing waits in the layer.
void glFlush() {
    if (Context* c = outsideBegin()) c->es.flush();
}

void glFinish() {
    if (Context* c = outsideBegin()) c->es.finish();
}

GLenum glGetError() {
    // Uses current and not outsideBegin, so it also answers between glBegin and glEnd.
    Context* c = current();
    if (c == nullptr) return GL_NO_ERROR;
    const GLenum error = c->error;
    c->error = GL_NO_ERROR;
    return error;
}

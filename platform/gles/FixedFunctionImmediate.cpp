// Immediate mode: glBegin gathers vertices with the current colour and
// coordinates, glEnd packs them into the stream buffer and draws them in
// one call. Also the multitexture entry points.
#include "platform/gles/FixedFunctionState.h"

#include <algorithm>
#include <cstring>

namespace fixedgl {

namespace {

// Attribute numbers run as in prepareDraw: 0 is the colour, 1 and 2 the coordinates of units 0 and
// 1.
const float* attributeOf(const Vertex& v, int a) { return a == 0 ? v.color : v.texCoord[a - 1]; }

// Compares bits, not numbers: 0.0 and -0.0 count as different, which only makes the attribute
// varying and the vertices larger.
bool sameValue(const float* x, const float* y) { return std::memcmp(x, y, 4 * sizeof(float)) == 0; }

// Texture coordinates with r = 0 and q = 1 everywhere go as (s, t).
bool plainCoordinates(const Vertex* vertices, const std::vector<std::uint32_t>& order, int a) {
    for (std::uint32_t i : order) {
        const float* v = attributeOf(vertices[i], a);
        // ES fills the missing components of a two-float attribute with 0 and 1, so the shader
        // still reads the same four values.
        if (v[2] != 0.0f || v[3] != 1.0f) return false;
    }
    return true;
}

}  // namespace

// Lists in expanded which vertices to draw and in what order. An incomplete last quad is dropped:
// seven vertices as GL_QUADS give 0 1 2 0 2 3 and leave out 4 to 6. Outside the two quad modes,
// every vertex is passed on.
GLenum esPrimitive(GLenum mode, std::size_t vertices, std::vector<std::uint32_t>& expanded) {
    expanded.clear();
    if (mode == GL_QUADS) {
        // Each quad as two triangles on its diagonal from the first corner.
        for (std::uint32_t q = 0; q + 4 <= vertices; q += 4)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) expanded.push_back(q + k);
        return GL_TRIANGLES;
    }
    std::size_t count = vertices;
    // Clearing the lowest bit drops an odd last vertex: 7 gives 6, while fewer than 4 give no
    // strip at all.
    if (mode == GL_QUAD_STRIP) count = count < 4 ? 0 : count & ~static_cast<std::size_t>(1);
    for (std::uint32_t i = 0; i < count; ++i) expanded.push_back(i);
    switch (mode) {
        case GL_QUAD_STRIP: return GL_TRIANGLE_STRIP;  // the same triangles, the same facing
        case GL_POLYGON: return GL_TRIANGLE_FAN;
        default: return mode;
    }
}

// An attribute with the same value in all the vertices goes to layout.value and not into the
// array. One that is not known gets neither a value nor an offset, and the draw then takes the
// context's current value. With a varying colour, plain varying coordinates on unit 0 and a fixed
// unit 1, a vertex has 3 + 4 + 2 floats: offsets 12 and 28, stride 36.
VertexLayout packVertices(const Vertex* vertices, const std::vector<std::uint32_t>& order, std::vector<float>& out,
                          const bool known[kVaryings]) {
    VertexLayout layout;
    bool varying[kVaryings] = {false, false, false};
    int floats = 3;
    for (int a = 0; a < kVaryings; ++a) {
        if (!known[a] || order.empty()) continue;
        const float* first = attributeOf(vertices[order[0]], a);
        for (std::uint32_t i : order) varying[a] = varying[a] || !sameValue(first, attributeOf(vertices[i], a));
        if (!varying[a]) {
            layout.fixed[a] = true;
            std::memcpy(layout.value[a], first, sizeof layout.value[a]);
            continue;
        }
        layout.size[a] = a > 0 && plainCoordinates(vertices, order, a) ? 2 : 4;
        layout.offset[a] = floats * static_cast<int>(sizeof(float));
        floats += layout.size[a];
    }
    layout.stride = floats * static_cast<GLsizei>(sizeof(float));
    // Earlier contents of out are kept and the new vertices follow them. The pointer is taken
    // after the resize, which may move the data.
    const std::size_t start = out.size();
    out.resize(start + order.size() * static_cast<std::size_t>(floats));
    float* o = out.data() + start;
    for (std::uint32_t i : order) {
        const Vertex& v = vertices[i];
        o = std::copy(v.position, v.position + 3, o);
        for (int a = 0; a < kVaryings; ++a)
            if (varying[a]) o = std::copy(attributeOf(v, a), attributeOf(v, a) + layout.size[a], o);
    }
    return layout;
}

void doBegin(Context& c, GLenum mode) {
    if (c.inBegin) return raise(c, GL_INVALID_OPERATION);
    // The primitive enums run without gaps from GL_POINTS, which is 0, to GL_POLYGON, so one
    // comparison covers them.
    if (mode > GL_POLYGON) return raise(c, GL_INVALID_ENUM);
    c.inBegin = true;
    c.beginMode = mode;
    c.gathered.clear();
}

void doVertex(Context& c, float x, float y, float z) {
    if (!c.inBegin) return;
    Vertex v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    // The vertex takes a copy of the current colour and coordinates, so a later change affects
    // only the vertices after it.
    std::memcpy(v.color, c.color, sizeof v.color);
    for (int u = 0; u < kUnits; ++u) std::memcpy(v.texCoord[u], c.units[u].texCoord, sizeof v.texCoord[u]);
    c.gathered.push_back(v);
}

void doColor(Context& c, const float* rgba) { std::memcpy(c.color, rgba, sizeof c.color); }

void doTexCoord(Context& c, GLenum unit, const float* strq) {
    if (unit < GL_TEXTURE0 || unit >= GL_TEXTURE0 + kUnits) return raise(c, GL_INVALID_ENUM);
    std::memcpy(c.units[unit - GL_TEXTURE0].texCoord, strq, 4 * sizeof(float));
}

// The primitive's vertices go to the stream buffer, which grows as needed
// and is otherwise reused.
void doEnd(Context& c) {
    if (!c.inBegin) return raise(c, GL_INVALID_OPERATION);
    // Closed before the early return, so a block that yields nothing, such as three vertices of
    // GL_QUADS, still ends.
    c.inBegin = false;
    const GLenum mode = esPrimitive(c.beginMode, c.gathered.size(), c.order);
    if (c.order.empty()) return;
    static const bool kAll[kVaryings] = {true, true, true};
    c.packed.clear();
    const VertexLayout layout = packVertices(c.gathered.data(), c.order, c.packed, kAll);
    const std::size_t bytes = c.packed.size() * sizeof(float);
    if (c.streamBuffer == 0) c.es.genBuffers(1, &c.streamBuffer);
    // bufferData and bufferSubData act on the bound buffer, so the stream buffer is bound first.
    if (c.sentArrayBuffer != c.streamBuffer) {
        c.es.bindBuffer(GL_ARRAY_BUFFER, c.streamBuffer);
        c.sentArrayBuffer = c.streamBuffer;
    }
    if (bytes > c.streamCapacity) {
        // At least doubled, so slowly growing batches do not reallocate each time. From 16384, a
        // batch of 20000 bytes gives 32768 and one of 40000 gives 40000.
        c.streamCapacity = std::max<std::size_t>({bytes, 2 * c.streamCapacity, 16384});
        c.es.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.streamCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    c.es.bufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), c.packed.data());
    ++c.stats.bufferUploads;
    drawArrays(c, mode, static_cast<GLsizei>(c.order.size()), c.streamBuffer, 0, layout);
}

void doActiveTexture(Context& c, GLenum unit) {
    if (unit < GL_TEXTURE0 || unit >= GL_TEXTURE0 + kUnits) return raise(c, GL_INVALID_ENUM);
    // Selects the unit for calls such as doEnable; coordinates name their unit themselves and
    // ignore this.
    c.activeUnit = static_cast<int>(unit - GL_TEXTURE0);
}

}  // namespace fixedgl

using namespace fixedgl;

namespace {

void vertexAttribute(Op kind, GLenum unit, float a, float b, float c, float d) {
    // Uses current, since these calls are allowed between glBegin and glEnd, where outsideBegin
    // raises an error.
    Context* context = current();
    if (context == nullptr) return;
    ListOp op{kind, unit};
    op.f[0] = a;
    op.f[1] = b;
    op.f[2] = c;
    op.f[3] = d;
    if (!record(*context, op)) return;
    if (kind == Op::color) doColor(*context, op.f);
    if (kind == Op::texCoord) doTexCoord(*context, unit, op.f);
    if (kind == Op::vertex) doVertex(*context, a, b, c);
}

}  // namespace

void glBegin(GLenum mode) {
    // No outsideBegin here: doBegin and doEnd check the nesting themselves when they run.
    Context* c = current();
    if (c != nullptr && record(*c, {Op::begin, mode})) doBegin(*c, mode);
}

void glEnd() {
    Context* c = current();
    if (c != nullptr && record(*c, {Op::end})) doEnd(*c);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { vertexAttribute(Op::vertex, 0, x, y, z, 1.0f); }

void glVertex3fv(const GLfloat* v) {
    if (v != nullptr) vertexAttribute(Op::vertex, 0, v[0], v[1], v[2], 1.0f);
}

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) { vertexAttribute(Op::color, 0, red, green, blue, 1.0f); }

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    vertexAttribute(Op::color, 0, red, green, blue, alpha);
}

void glMultiTexCoord1fARB(GLenum target, GLfloat s) { vertexAttribute(Op::texCoord, target, s, 0.0f, 0.0f, 1.0f); }

void glMultiTexCoord2fARB(GLenum target, GLfloat s, GLfloat t) {
    vertexAttribute(Op::texCoord, target, s, t, 0.0f, 1.0f);
}

void glActiveTextureARB(GLenum texture) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::activeTexture, texture})) doActiveTexture(*c, texture);
}

// Client state: never recorded. The layer has no client arrays.
void glClientActiveTextureARB(GLenum texture) {
    Context* c = current();
    if (c == nullptr) return;
    if (texture < GL_TEXTURE0 || texture >= GL_TEXTURE0 + kUnits) return raise(*c, GL_INVALID_ENUM);
    c->clientActiveUnit = static_cast<int>(texture - GL_TEXTURE0);
}

namespace fixedgl {

void* procAddress(const char* name) {
    if (name == nullptr) return nullptr;
    struct Entry {
        const char* name;
        void* address;
    };
    static const Entry kEntries[] = {
        {"glActiveTextureARB", reinterpret_cast<void*>(&glActiveTextureARB)},
        {"glClientActiveTextureARB", reinterpret_cast<void*>(&glClientActiveTextureARB)},
        {"glMultiTexCoord1fARB", reinterpret_cast<void*>(&glMultiTexCoord1fARB)},
        {"glMultiTexCoord2fARB", reinterpret_cast<void*>(&glMultiTexCoord2fARB)},
    };
    // Names are compared whole and with case, so one that merely resembles an entry falls through
    // to null.
    for (const Entry& e : kEntries)
        if (std::strcmp(e.name, name) == 0) return e.address;
    return nullptr;
}

}  // namespace fixedgl

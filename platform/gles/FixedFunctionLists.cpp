// Display lists. While a list is compiled its calls are recorded as ops; at
// glEndList each glBegin/glEnd pair becomes one draw from the list's own
// vertex buffer, made once, and the other ops stay to be replayed as they
// were recorded. A pair that sets a colour or coordinate only after its
// first vertex stays as recorded too, and replays through immediate mode.
#include "platform/gles/FixedFunctionState.h"

#include <cstring>
#include <unordered_map>

namespace fixedgl {

namespace {

// A list that calls itself, directly or through others, stops after this many levels: doCallList
// then returns without an error, so the recursion can't exhaust the stack.
constexpr int kNestingLimit = 64;

// Vertices of the pair ops[begin + 1 .. end - 1] with what the pair itself
// sets; false when the pair cannot be one draw.
bool gatherPair(const std::vector<ListOp>& ops, std::size_t begin, std::size_t end, std::vector<Vertex>& vertices,
                bool sets[kVaryings], Vertex& last) {
    // Starts from zeros so that a field the pair never sets has the same bytes in each vertex.
    // shareVertices hashes and compares whole vertices, and stray bytes would keep equal ones
    // apart.
    std::memset(&last, 0, sizeof last);
    for (std::size_t k = begin + 1; k < end; ++k) {
        const ListOp& op = ops[k];
        int a = -1;
        if (op.op == Op::color) {
            a = 0;
            std::memcpy(last.color, op.f, sizeof last.color);
        } else if (op.op == Op::texCoord) {
            // The unit index is used on texCoord below, so a name outside the kUnits units must be
            // refused first. The pair is then replayed as recorded and doTexCoord receives the
            // name unchanged.
            if (op.a < GL_TEXTURE0 || op.a >= GL_TEXTURE0 + kUnits) return false;
            a = 1 + static_cast<int>(op.a - GL_TEXTURE0);
            std::memcpy(last.texCoord[a - 1], op.f, sizeof last.texCoord[a - 1]);
        } else if (op.op == Op::vertex) {
            std::memcpy(last.position, op.f, sizeof last.position);
            // Copies the running state, so each vertex carries the colour and coordinates set up
            // to that point. What is still in `last` after the loop is what the pair leaves
            // current, including a colour set after the final vertex.
            vertices.push_back(last);
            continue;
        } else {
            // Another kind of op between begin and end, such as a nested glCallList, has an effect
            // that can't be foreseen here, so the whole pair stays as recorded.
            return false;
        }
        // Vertices before it would need the value current at replay.
        if (!sets[a] && !vertices.empty()) return false;
        // Index 0 is the colour and 1 + u the coordinate of unit u. ListDraw::sets and
        // ListDraw::after use the same numbering.
        sets[a] = true;
    }
    return true;
}

// Triangles that use a vertex more than once (the corners two faces share,
// the diagonal of a quad) are drawn by index: `distinct` receives each
// vertex once, in the order first met, and `indices` the place of each
// vertex of `order` among them. False when sharing saves nothing or the
// vertices overflow 16-bit indices; the pair is then drawn as it stands.
bool shareVertices(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& order,
                   std::vector<Vertex>& distinct, std::vector<std::uint16_t>& indices) {
    // A 16-bit index reaches 0 to 65535, hence 65536 distinct vertices. The limit holds for each
    // pair, since each draw numbers its own vertices from 0.
    constexpr std::size_t kMostIndexed = 65536;
    distinct.clear();
    indices.clear();
    std::unordered_map<std::uint64_t, std::vector<std::uint16_t>> seen;
    for (std::uint32_t i : order) {
        const Vertex& v = vertices[i];
        // FNV-1a over the vertex's bytes: floats only, no padding.
        std::uint64_t hash = 14695981039346656037ull;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
        for (std::size_t b = 0; b < sizeof v; ++b) hash = (hash ^ bytes[b]) * 1099511628211ull;
        // Two different vertices may share a hash, so each bucket lists the places of its vertices
        // and memcmp decides. A collision costs a comparison but never merges vertices.
        std::vector<std::uint16_t>& candidates = seen[hash];
        // The size of `distinct` stands for "not found": it is one past the last place, and also
        // the place the new vertex gets when it is appended.
        std::size_t at = distinct.size();
        for (std::uint16_t k : candidates)
            if (std::memcmp(&distinct[k], &v, sizeof v) == 0) at = k;
        if (at == distinct.size()) {
            if (at == kMostIndexed) return false;
            distinct.push_back(v);
            candidates.push_back(static_cast<std::uint16_t>(at));
        }
        indices.push_back(static_cast<std::uint16_t>(at));
    }
    // Two triangles sharing a diagonal have 6 entries in `order` and 4 distinct vertices, so 4 < 6
    // and indices pay off. A lone triangle with 3 different corners gives 3 < 3, and no index data
    // is stored.
    return distinct.size() < order.size();
}

// Index of the op that closes the glBegin at `begin`: its glEnd, the next glBegin if that comes
// first, or ops.size() when neither follows. The caller must check which of the three it got.
std::size_t endOfPair(const std::vector<ListOp>& ops, std::size_t begin) {
    std::size_t end = begin + 1;
    while (end < ops.size() && ops[end].op != Op::end && ops[end].op != Op::begin) ++end;
    return end;
}

// Rewrites the list's ops into a new vector, with drawable pairs replaced by a single Op::draw
// that points into list.draws. The vertex and index data of the pairs gather in two shared arrays,
// uploaded once at the end.
void compile(Context& c, DisplayList& list) {
    std::vector<ListOp> ops;
    std::vector<float> data;
    std::vector<std::uint16_t> indices;
    std::vector<Vertex> vertices, distinct;
    std::vector<std::uint16_t> drawIndices;
    std::vector<std::uint32_t> inOrder;
    for (std::size_t i = 0; i < list.ops.size();) {
        if (list.ops[i].op != Op::begin) {
            ops.push_back(list.ops[i++]);
            continue;
        }
        const std::size_t end = endOfPair(list.ops, i);
        const GLenum mode = list.ops[i].a;
        vertices.clear();
        bool sets[kVaryings] = {false, false, false};
        Vertex last;
        // The order of the tests matters: `end` may equal ops.size(), so it is checked before
        // ops[end] is read, and gatherPair runs last because it fills `vertices`.
        const bool drawable = end < list.ops.size() && list.ops[end].op == Op::end && mode <= GL_POLYGON &&
                              gatherPair(list.ops, i, end, vertices, sets, last);
        if (!drawable) {
            // The closing glEnd is copied along with its pair. If a second glBegin stopped the
            // search, copying ends before it and the next pass takes it as a pair of its own: for
            // begin, vertex, begin, vertex, end the first copy covers ops 0 and 1 and the loop
            // resumes at 2.
            const std::size_t stop = end < list.ops.size() && list.ops[end].op == Op::end ? end + 1 : end;
            ops.insert(ops.end(), list.ops.begin() + static_cast<std::ptrdiff_t>(i),
                       list.ops.begin() + static_cast<std::ptrdiff_t>(stop));
            i = stop;
            continue;
        }
        ListDraw d;
        // Must precede the count: c.order is shared scratch that is refilled for each pair, and
        // its size is the number of vertices to draw.
        d.mode = esPrimitive(mode, vertices.size(), c.order);
        d.count = static_cast<GLsizei>(c.order.size());
        // Byte position in the shared buffer, taken before packVertices appends this pair. With 24
        // floats already stored the draw starts at byte 96.
        d.offset = static_cast<std::intptr_t>(data.size() * sizeof(float));
        if (d.mode == GL_TRIANGLES && shareVertices(vertices, c.order, distinct, drawIndices)) {
            d.indexed = true;
            d.first = static_cast<std::intptr_t>(indices.size() * sizeof(std::uint16_t));
            indices.insert(indices.end(), drawIndices.begin(), drawIndices.end());
            // `distinct` is already in index order, so packVertices gets the plain order 0, 1, 2
            // and so on. Passing c.order here would repeat the shared vertices and no longer match
            // the indices.
            inOrder.resize(distinct.size());
            for (std::uint32_t k = 0; k < inOrder.size(); ++k) inOrder[k] = k;
            d.layout = packVertices(distinct.data(), inOrder, data, sets);
        } else {
            d.layout = packVertices(vertices.data(), c.order, data, sets);
        }
        std::memcpy(d.sets, sets, sizeof d.sets);
        std::memcpy(d.after[0], last.color, sizeof d.after[0]);
        for (int u = 0; u < kUnits; ++u) std::memcpy(d.after[1 + u], last.texCoord[u], sizeof d.after[1 + u]);
        ListOp draw{Op::draw};
        draw.index = static_cast<std::uint32_t>(list.draws.size());
        list.draws.push_back(d);
        ops.push_back(draw);
        i = end + 1;
    }
    // Done before the early return below, so a list without vertex data still gets its rewritten
    // ops.
    list.ops.swap(ops);
    if (!indices.empty()) {
        c.es.genBuffers(1, &list.indices);
        c.es.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, list.indices);
        // The context remembers the buffer it last bound. Each direct bindBuffer must update that
        // record, or it would no longer agree with ES.
        c.sentElementBuffer = list.indices;
        c.es.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                        indices.data(), GL_STATIC_DRAW);
        ++c.stats.bufferUploads;
    }
    if (data.empty()) return;
    c.es.genBuffers(1, &list.buffer);
    c.es.bindBuffer(GL_ARRAY_BUFFER, list.buffer);
    c.sentArrayBuffer = list.buffer;
    c.es.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                    GL_STATIC_DRAW);
    ++c.stats.bufferUploads;
}

// Leaves the current colour and coordinates as the recorded pair would have. This comes before the
// count test because glBegin, glColor, glEnd without a vertex still changes the current colour.
void replayDraw(Context& c, const DisplayList& list, const ListDraw& d) {
    if (d.sets[0]) doColor(c, d.after[0]);
    for (int u = 0; u < kUnits; ++u)
        if (d.sets[1 + u]) doTexCoord(c, GL_TEXTURE0 + u, d.after[1 + u]);
    if (d.count <= 0) return;
    if (d.indexed)
        drawElements(c, d.mode, d.count, list.indices, d.first, list.buffer, d.offset, d.layout);
    else
        drawArrays(c, d.mode, d.count, list.buffer, d.offset, d.layout);
}

// Calls the do... functions rather than the gl... entry points, which would record the ops again
// if another list is being compiled. The meaning of a, b, f and index depends on the op;
// texParameter, for one, keeps its integer value in `index`.
void replay(Context& c, const DisplayList& list, const ListOp& op) {
    switch (op.op) {
        case Op::enable: return doEnable(c, op.a, true);
        case Op::disable: return doEnable(c, op.a, false);
        case Op::activeTexture: return doActiveTexture(c, op.a);
        case Op::bindTexture: return doBindTexture(c, op.a, op.b);
        case Op::texEnv: return doTexEnv(c, op.a, op.b, op.f[0]);
        case Op::texGen: return doTexGen(c, op.a, op.b, op.f[0]);
        case Op::texParameter: return doTexParameter(c, op.a, op.b, static_cast<GLint>(op.index));
        case Op::matrixMode: return doMatrixMode(c, op.a);
        case Op::loadIdentity:
        case Op::translate:
        case Op::rotate:
        case Op::scale:
        case Op::multMatrix: return doTransform(c, op, list.matrices.data());
        case Op::color: return doColor(c, op.f);
        case Op::texCoord: return doTexCoord(c, op.a, op.f);
        case Op::vertex: return doVertex(c, op.f[0], op.f[1], op.f[2]);
        case Op::begin: return doBegin(c, op.a);
        case Op::end: return doEnd(c);
        case Op::blendFunc: return doBlendFunc(c, op.a, op.b);
        case Op::depthFunc: return doDepthFunc(c, op.a);
        case Op::depthMask: c.raster.depthMask = op.a != GL_FALSE; return;
        case Op::depthRange:
            c.raster.depthNear = op.f[0];
            c.raster.depthFar = op.f[1];
            return;
        case Op::cullFace: return doCullFace(c, op.a);
        case Op::polygonMode: return doPolygonMode(c, op.a, op.b);
        case Op::clear: return doClear(c, op.a);
        case Op::clearColor: std::memcpy(c.raster.clearColor, op.f, sizeof op.f); return;
        case Op::viewport:
        case Op::scissor: return doBox(c, op);
        case Op::callList: return doCallList(c, op.a);
        case Op::draw: return replayDraw(c, list, list.draws[op.index]);
    }
}

// A deleted buffer is no longer bound anywhere in ES.
void forgetBuffer(Context& c, GLuint buffer) {
    // Zero marks a list that never needed this buffer. For others the remembered bindings are
    // cleared as well, since ES may hand the same name out again and the new buffer would then
    // look already bound.
    if (buffer == 0) return;
    c.es.deleteBuffers(1, &buffer);
    if (c.sentArrayBuffer == buffer) c.sentArrayBuffer = 0;
    if (c.sentElementBuffer == buffer) c.sentElementBuffer = 0;
    for (AttributeBinding& a : c.attributes)
        if (a.buffer == buffer) {
            a.buffer = 0;
            // No real offset is negative, so the binding can't match a later draw by accident.
            a.offset = -1;
        }
}

}  // namespace

void doCallList(Context& c, GLuint name) {
    if (c.callDepth >= kNestingLimit) return;
    auto found = c.lists.find(name);
    if (found == c.lists.end()) return;
    // The reference stays valid through nested calls because none of the ops replayed adds,
    // replaces or deletes a list.
    const DisplayList& list = *found->second;
    ++c.callDepth;
    for (const ListOp& op : list.ops) replay(c, list, op);
    --c.callDepth;
}

}  // namespace fixedgl

using namespace fixedgl;

GLuint glGenLists(GLsizei range) {
    Context* c = outsideBegin();
    if (c == nullptr) return 0;
    if (range < 0) {
        raise(*c, GL_INVALID_VALUE);
        return 0;
    }
    if (range == 0) return 0;
    for (;;) {
        GLuint first = c->nextList;
        // Zero would not be a usable name, and the second test keeps first + range from wrapping,
        // on which the loop below relies. Running out of names gives 0.
        if (first == 0 || first > ~GLuint{0} - static_cast<GLuint>(range)) return 0;
        bool free = true;
        for (GLuint n = first; n < first + static_cast<GLuint>(range) && free; ++n) free = c->lists.count(n) == 0;
        // A clash moves the search up by one name. With range 3, nextList 5 and list 6 in use, 5
        // to 7 and 6 to 8 fail, 7 to 9 is returned and nextList becomes 10.
        c->nextList = first + (free ? static_cast<GLuint>(range) : 1);
        if (free) return first;
    }
}

void glNewList(GLuint list, GLenum mode) {
    Context* c = outsideBegin();
    if (c == nullptr) return;
    if (list == 0) return raise(*c, GL_INVALID_VALUE);
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) return raise(*c, GL_INVALID_ENUM);
    if (c->recording) return raise(*c, GL_INVALID_OPERATION);
    // An existing list of this name stays in c->lists, and can still be called, until glEndList
    // stores the new one.
    c->recording = std::make_unique<DisplayList>();
    c->recordingName = list;
    c->recordingExecutes = mode == GL_COMPILE_AND_EXECUTE;
}

// The list replaces any list of the same name.
void glEndList() {
    Context* c = current();
    if (c == nullptr) return;
    if (!c->recording) return raise(*c, GL_INVALID_OPERATION);
    // Moving the list out ends the recording before anything else happens, so c->recording is null
    // from here on.
    std::unique_ptr<DisplayList> list = std::move(c->recording);
    compile(*c, *list);
    auto found = c->lists.find(c->recordingName);
    if (found != c->lists.end()) {
        // The buffer names are read from the old list, so both calls must come before the
        // assignment that destroys it.
        forgetBuffer(*c, found->second->buffer);
        forgetBuffer(*c, found->second->indices);
        found->second = std::move(list);
    } else {
        c->lists.emplace(c->recordingName, std::move(list));
    }
}

void glCallList(GLuint list) {
    Context* c = current();
    // A recorded call keeps the name, not the contents: the list is looked up at replay, so
    // redefining it later changes what its callers draw.
    if (c != nullptr && record(*c, {Op::callList, list})) doCallList(*c, list);
}

void glDeleteLists(GLuint list, GLsizei range) {
    Context* c = outsideBegin();
    if (c == nullptr) return;
    if (range < 0) return raise(*c, GL_INVALID_VALUE);
    const GLuint last = list + static_cast<GLuint>(range);  // one past, wrapping as GL names do
    for (auto it = c->lists.begin(); it != c->lists.end();) {
        // Unsigned distance from the first name tests both ends at once. For list 5 and range 3,
        // name 7 gives 2 < 3 and goes, while name 4 wraps to a huge value and stays. Range 0
        // deletes nothing.
        if (it->first - list < last - list) {
            forgetBuffer(*c, it->second->buffer);
            forgetBuffer(*c, it->second->indices);
            it = c->lists.erase(it);
        } else {
            ++it;
        }
    }
}

GLboolean glIsList(GLuint list) {
    Context* c = current();
    return c != nullptr && c->lists.count(list) != 0 ? GL_TRUE : GL_FALSE;
}

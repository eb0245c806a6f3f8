// The private state of the fixed-function layer: everything one GL 1.1
// context holds, in one struct, and the operations its files share. The GL
// entry points (FixedFunction*.cpp) only change this state and gather
// vertices; drawing (FixedFunctionDraw.cpp) turns the state into a shader
// variant and the few ES calls that changed since the last draw.
#pragma once

#include "platform/gles/FixedFunctionGL.h"
#include "platform/gles/FixedFunctionMatrix.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

// The extension's entry points, which <GL/gl.h> declares only on some systems.
extern "C" {
void GLAPIENTRY glActiveTextureARB(GLenum texture);
void GLAPIENTRY glClientActiveTextureARB(GLenum texture);
void GLAPIENTRY glMultiTexCoord1fARB(GLenum target, GLfloat s);
void GLAPIENTRY glMultiTexCoord2fARB(GLenum target, GLfloat s, GLfloat t);
}

namespace fixedgl {

constexpr int kUnits = 2;

// Attribute locations of every shader variant.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord0 = 2, kTexCoord1 = 3, kAttributes = 4 };

// A vertex as glVertex gathers it: its position and the current values.
struct Vertex {
    float position[3];
    float color[4];
    float texCoord[kUnits][4];
};

struct TextureObject {
    GLuint esName = 0;  // made on first bind
    GLsizei width = 0;  // 0 until level 0 is defined
    GLsizei height = 0;
    GLenum format = 0;  // GL_RGB or GL_RGBA once defined
    GLint wrapS = GL_REPEAT;
    GLint wrapT = GL_REPEAT;
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
    GLint magFilter = GL_LINEAR;
};

struct TextureUnit {
    bool texture2D = false;
    bool genS = false;
    bool genT = false;
    GLenum genModeS = GL_EYE_LINEAR;
    GLenum genModeT = GL_EYE_LINEAR;
    GLenum envMode = GL_MODULATE;
    GLenum combineRgb = GL_MODULATE;
    GLuint bound = 0;
    TextureObject* object = nullptr;  // of `bound`, made when first bound
    float texCoord[4] = {0, 0, 0, 1};
    Matrix matrix = identityMatrix();
    unsigned matrixVersion = 1;
};

// What the ES context must be told before a draw or a clear.
struct RasterState {
    bool blend = false;
    bool depthTest = false;
    bool cullFace = false;
    bool scissorTest = false;
    bool dither = true;
    GLenum blendSrc = GL_ONE;
    GLenum blendDst = GL_ZERO;
    GLenum depthFunc = GL_LESS;
    bool depthMask = true;
    float depthNear = 0.0f;
    float depthFar = 1.0f;
    GLenum cullMode = GL_BACK;
    float clearColor[4] = {0, 0, 0, 0};
    GLint viewport[4] = {0, 0, 0, 0};  // sent once set
    GLint scissor[4] = {0, 0, 0, 0};
    bool viewportSet = false;
    bool scissorSet = false;
};

// Where the colour and the coordinates of each unit come from in a draw
// (index 0, 1, 2; the position is always 3 floats at offset 0): a byte
// offset into the vertex buffer, or with -1 one value for every vertex,
// `value` when `fixed`, else the current one.
constexpr int kVaryings = 3;
struct VertexLayout {
    GLsizei stride = 0;
    int offset[kVaryings] = {-1, -1, -1};
    int size[kVaryings] = {4, 4, 4};
    bool fixed[kVaryings] = {false, false, false};
    float value[kVaryings][4] = {};
};

struct Program {
    std::uint32_t key = 0;
    GLuint esName = 0;
    bool ok = false;
    GLint mvp = -1;
    GLint modelView = -1;
    GLint textureMatrix[kUnits] = {-1, -1};
    GLint textureSize[kUnits] = {-1, -1};
    unsigned mvpVersion = 0;
    unsigned modelViewVersion = 0;
    unsigned textureMatrixVersion[kUnits] = {0, 0};
    float sentSize[kUnits][2] = {{-1, -1}, {-1, -1}};
};

enum class Op : std::uint8_t {
    enable, disable, activeTexture, bindTexture, texEnv, texGen, texParameter,
    matrixMode, loadIdentity, translate, rotate, scale, multMatrix,
    color, texCoord, vertex, begin, end,
    blendFunc, depthFunc, depthMask, depthRange, cullFace, polygonMode,
    clear, clearColor, viewport, scissor, callList, draw,
};

struct ListOp {
    Op op;
    GLenum a = 0;
    GLenum b = 0;
    std::uint32_t index = 0;  // multMatrix: first of 16 floats; draw: the draw record
    float f[4] = {0, 0, 0, 0};
};

// A primitive compiled into the list's buffer, and the values it leaves
// current (its last colour and coordinates, for those it sets).
struct ListDraw {
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
    std::intptr_t offset = 0;  // byte offset of its first vertex
    // Triangles are drawn by index, each distinct vertex once in the
    // buffer: `count` indices from byte `first` of the list's index buffer.
    bool indexed = false;
    std::intptr_t first = 0;
    VertexLayout layout;
    bool sets[kVaryings] = {false, false, false};
    float after[kVaryings][4] = {};
};

struct DisplayList {
    std::vector<ListOp> ops;
    std::vector<ListDraw> draws;
    std::vector<float> matrices;
    GLuint buffer = 0;
    GLuint indices = 0;  // GL_ELEMENT_ARRAY_BUFFER of the indexed draws
};

struct AttributeBinding {
    bool array = false;
    GLuint buffer = 0;
    GLint size = 0;
    GLsizei stride = 0;
    std::intptr_t offset = -1;
    bool constantKnown = false;
    float constant[4] = {0, 0, 0, 0};
};

struct Context {
    EsFunctions es{};
    ContextOptions options;
    Statistics stats;
    GLenum error = GL_NO_ERROR;

    // Matrices.
    GLenum matrixMode = GL_MODELVIEW;
    Matrix modelView = identityMatrix();
    Matrix projection = identityMatrix();
    unsigned modelViewVersion = 1;
    unsigned projectionVersion = 1;
    unsigned nextVersion = 2;
    Matrix mvp = identityMatrix();
    unsigned mvpModelView = 0;  // versions mvp was made from
    unsigned mvpProjection = 0;
    unsigned mvpVersion = 1;

    // Texturing.
    TextureUnit units[kUnits];
    int activeUnit = 0;
    int clientActiveUnit = 0;
    std::unordered_map<GLuint, TextureObject> textures;
    GLuint nextTexture = 1;

    // Current colour and the raster state asked for, and what ES has.
    float color[4] = {1, 1, 1, 1};
    RasterState raster;
    RasterState sent;
    bool sentValid = false;
    GLenum polygonMode = GL_FILL;
    int packAlignment = 4;
    int unpackAlignment = 4;
    int sentUnpackAlignment = 4;

    // Immediate mode: the primitive being gathered.
    bool inBegin = false;
    GLenum beginMode = 0;
    std::vector<Vertex> gathered;
    std::vector<std::uint32_t> order;
    std::vector<float> packed;
    GLuint streamBuffer = 0;
    std::size_t streamCapacity = 0;

    // Display lists.
    std::unordered_map<GLuint, std::unique_ptr<DisplayList>> lists;
    GLuint nextList = 1;
    std::unique_ptr<DisplayList> recording;
    GLuint recordingName = 0;
    bool recordingExecutes = false;
    int callDepth = 0;

    // Shader variants and the ES bindings as last sent.
    std::vector<std::unique_ptr<Program>> programs;
    std::uint32_t key = 0;
    bool keyValid = false;
    Program* program = nullptr;
    GLuint sentProgram = 0;
    int sentActiveUnit = -1;
    GLuint sentTexture[kUnits] = {0, 0};
    bool sentTextureValid[kUnits] = {false, false};
    GLuint sentArrayBuffer = 0;
    GLuint sentElementBuffer = 0;
    AttributeBinding attributes[kAttributes];

    std::vector<std::uint8_t> scratch;
    std::string renderer, version, vendor;
};

// The current context, or null.
Context* current();

// The current context for a call that GL forbids between glBegin and
// glEnd: null when none is current, or (raising GL_INVALID_OPERATION) when
// the call comes between them. Recording a list, the call is taken.
Context* outsideBegin();

// Records the first error since the last glGetError.
void raise(Context& c, GLenum error);

// While a list is being compiled: appends the op and says whether the call
// must also run now (GL_COMPILE_AND_EXECUTE, or no list at all).
bool record(Context& c, const ListOp& op);

// A state change that the shader variant depends on.
inline void invalidateKey(Context& c) { c.keyValid = false; }

// The matrix that glMatrixMode selects, and a change to it.
Matrix& currentMatrix(Context& c);
void matrixChanged(Context& c);

// The entry points' work without recording, for list replay.
void doEnable(Context& c, GLenum cap, bool on);
void doActiveTexture(Context& c, GLenum unit);
void doBindTexture(Context& c, GLenum target, GLuint name);
void doTexEnv(Context& c, GLenum target, GLenum pname, float value);
void doTexGen(Context& c, GLenum coord, GLenum pname, float value);
void doTexParameter(Context& c, GLenum target, GLenum pname, GLint value);
void doMatrixMode(Context& c, GLenum mode);
// loadIdentity, translate, scale, rotate, multMatrix (16 floats of `matrices` at op.index).
void doTransform(Context& c, const ListOp& op, const float* matrices);
void doColor(Context& c, const float* rgba);
void doTexCoord(Context& c, GLenum unit, const float* strq);
void doVertex(Context& c, float x, float y, float z);
void doBegin(Context& c, GLenum mode);
void doEnd(Context& c);
void doBlendFunc(Context& c, GLenum src, GLenum dst);
void doDepthFunc(Context& c, GLenum func);
void doCullFace(Context& c, GLenum mode);
void doPolygonMode(Context& c, GLenum face, GLenum mode);
void doClear(Context& c, GLbitfield mask);
void doBox(Context& c, const ListOp& viewportOrScissor);
void doCallList(Context& c, GLuint name);

// Texture objects: the one of a name, made on first use.
TextureObject& textureObject(Context& c, GLuint name);
// Binds a texture to ES unit `unit` as the ES active unit.
void sendTexture(Context& c, int unit, TextureObject& texture);

// Drawing (FixedFunctionDraw.cpp): sends the raster state, the variant of
// the current state, its uniforms and attributes, then draws `count`
// vertices of `mode` from `buffer` laid out as `layout`, starting at byte
// `offset`.
void sendRasterState(Context& c);
void drawArrays(Context& c, GLenum mode, GLsizei count, GLuint buffer, std::intptr_t offset,
                const VertexLayout& layout);
// The same for `count` 16-bit indices from byte `first` of `indices`.
void drawElements(Context& c, GLenum mode, GLsizei count, GLuint indices, std::intptr_t first, GLuint buffer,
                  std::intptr_t offset, const VertexLayout& layout);

// The ES primitive for a GL one, with GL_QUADS expanded to triangles:
// `expanded` receives the index of each vertex to draw, in order.
GLenum esPrimitive(GLenum mode, std::size_t vertices, std::vector<std::uint32_t>& expanded);

// Appends `vertices`, taken at the indices of `order`, to `out` as floats.
// An attribute goes in only when `known` and different between vertices;
// one the same everywhere is fixed in the layout, an unknown one is left
// to the current value. Offsets are relative to the first appended float.
VertexLayout packVertices(const Vertex* vertices, const std::vector<std::uint32_t>& order, std::vector<float>& out,
                          const bool known[kVaryings]);

}  // namespace fixedgl

// The matrix entry points: the modelview, the projection and the texture
// matrix of the active unit, in single precision. There is no matrix stack.
#include "platform/gles/FixedFunctionState.h"

#include <cstring>

namespace fixedgl {

Matrix& currentMatrix(Context& c) {
    switch (c.matrixMode) {
        case GL_PROJECTION: return c.projection;
        case GL_TEXTURE: return c.units[c.activeUnit].matrix;
        default: return c.modelView;
    }
}

// A fresh version for the changed matrix: every shader variant compares it
// with the version it last received.
void matrixChanged(Context& c) {
    const unsigned version = c.nextVersion++;
    switch (c.matrixMode) {
        case GL_PROJECTION: c.projectionVersion = version; break;
        case GL_TEXTURE:
            c.units[c.activeUnit].matrixVersion = version;
            invalidateKey(c);  // the variant depends on whether it is the identity
            break;
        default: c.modelViewVersion = version; break;
    }
}

void doMatrixMode(Context& c, GLenum mode) {
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) return raise(c, GL_INVALID_ENUM);
    c.matrixMode = mode;
}

void doTransform(Context& c, const ListOp& op, const float* matrices) {
    Matrix& m = currentMatrix(c);
    switch (op.op) {
        case Op::loadIdentity: m = identityMatrix(); break;
        case Op::translate: translate(m, op.f[0], op.f[1], op.f[2]); break;
        case Op::scale: scale(m, op.f[0], op.f[1], op.f[2]); break;
        case Op::rotate: rotate(m, op.f[0], op.f[1], op.f[2], op.f[3]); break;
        case Op::multMatrix: {
            Matrix b;
            std::memcpy(b.m, matrices + op.index, sizeof b.m);
            m = multiply(m, b);
            break;
        }
        default: return;
    }
    matrixChanged(c);
}

}  // namespace fixedgl

using namespace fixedgl;

namespace {

void transform(Op kind, float a = 0, float b = 0, float c = 0, float d = 0) {
    Context* context = outsideBegin();
    if (context == nullptr) return;
    ListOp op{kind};
    op.f[0] = a;
    op.f[1] = b;
    op.f[2] = c;
    op.f[3] = d;
    if (record(*context, op)) doTransform(*context, op, nullptr);
}

// A list keeps its own copy of the 16 floats.
void multiplyBy(const Matrix& m) {
    Context* c = outsideBegin();
    if (c == nullptr) return;
    if (c->recording) {
        ListOp op{Op::multMatrix};
        op.index = static_cast<std::uint32_t>(c->recording->matrices.size());
        c->recording->matrices.insert(c->recording->matrices.end(), m.m, m.m + 16);
        if (!record(*c, op)) return;
    }
    currentMatrix(*c) = multiply(currentMatrix(*c), m);
    matrixChanged(*c);
}

}  // namespace

void glMatrixMode(GLenum mode) {
    if (Context* c = outsideBegin())
        if (record(*c, {Op::matrixMode, mode})) doMatrixMode(*c, mode);
}

void glLoadIdentity() { transform(Op::loadIdentity); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { transform(Op::translate, x, y, z); }
void glScalef(GLfloat x, GLfloat y, GLfloat z) { transform(Op::scale, x, y, z); }
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { transform(Op::rotate, angle, x, y, z); }

// Converted to float element by element, then multiplied as glMultMatrixf.
void glMultMatrixd(const GLdouble* m) {
    if (m != nullptr) multiplyBy(fromDoubles(m));
}

void glMultMatrixf(const GLfloat* m) {
    if (m == nullptr) return;
    Matrix f;
    std::memcpy(f.m, m, sizeof f.m);
    multiplyBy(f);
}

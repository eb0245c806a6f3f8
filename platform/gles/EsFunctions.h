// The OpenGL ES 2.0 functions the fixed-function layer draws with, as a
// table of pointers that the back end fills before it makes a context:
// natively from eglGetProcAddress, in a browser with Emscripten's
// emscripten_gl* functions (WebGL 1). The layer itself defines the GL 1.1
// names, so it can never call the ES functions by those names.
//
// Every field is required; loadEsFunctions reports a table with a gap.
#pragma once

#include "platform/GL.h"

namespace fixedgl {

struct EsFunctions {
    void (*activeTexture)(GLenum texture);
    void (*attachShader)(GLuint program, GLuint shader);
    void (*bindAttribLocation)(GLuint program, GLuint index, const GLchar* name);
    void (*bindBuffer)(GLenum target, GLuint buffer);
    void (*bindTexture)(GLenum target, GLuint texture);
    void (*blendFunc)(GLenum sfactor, GLenum dfactor);
    void (*bufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    void (*bufferSubData)(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
    void (*clear)(GLbitfield mask);
    void (*clearColor)(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    void (*compileShader)(GLuint shader);
    GLuint (*createProgram)();
    GLuint (*createShader)(GLenum type);
    void (*cullFace)(GLenum mode);
    void (*deleteBuffers)(GLsizei n, const GLuint* buffers);
    void (*deleteProgram)(GLuint program);
    void (*deleteShader)(GLuint shader);
    void (*deleteTextures)(GLsizei n, const GLuint* textures);
    void (*depthFunc)(GLenum func);
    void (*depthMask)(GLboolean flag);
    void (*depthRangef)(GLfloat n, GLfloat f);
    void (*disable)(GLenum cap);
    void (*disableVertexAttribArray)(GLuint index);
    void (*drawArrays)(GLenum mode, GLint first, GLsizei count);
    void (*drawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices);
    void (*enable)(GLenum cap);
    void (*enableVertexAttribArray)(GLuint index);
    void (*finish)();
    void (*flush)();
    void (*genBuffers)(GLsizei n, GLuint* buffers);
    void (*genTextures)(GLsizei n, GLuint* textures);
    void (*getIntegerv)(GLenum pname, GLint* data);
    void (*getProgramInfoLog)(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
    void (*getProgramiv)(GLuint program, GLenum pname, GLint* params);
    void (*getShaderInfoLog)(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
    void (*getShaderiv)(GLuint shader, GLenum pname, GLint* params);
    const GLubyte* (*getString)(GLenum name);
    GLint (*getUniformLocation)(GLuint program, const GLchar* name);
    void (*linkProgram)(GLuint program);
    void (*pixelStorei)(GLenum pname, GLint param);
    void (*readPixels)(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
    void (*scissor)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*shaderSource)(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length);
    void (*texImage2D)(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                       GLenum format, GLenum type, const void* pixels);
    void (*texParameteri)(GLenum target, GLenum pname, GLint param);
    void (*uniform1i)(GLint location, GLint v0);
    void (*uniform2f)(GLint location, GLfloat v0, GLfloat v1);
    void (*uniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
    void (*useProgram)(GLuint program);
    void (*vertexAttrib4fv)(GLuint index, const GLfloat* v);
    void (*vertexAttribPointer)(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                const void* pointer);
    void (*viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
};

// Fills every field through `lookup`, which takes the ES name of the
// function ("glDrawArrays"). False when any name resolves to nothing; the
// table must not be used then.
using EsLookup = void* (*)(const char* name);
[[nodiscard]] bool loadEsFunctions(EsFunctions& table, EsLookup lookup);

}  // namespace fixedgl

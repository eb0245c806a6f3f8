// The show's OpenGL 1.1 subset, with GL_ARB_multitexture and the combine
// environment, over OpenGL ES 2.0 (WebGL 1). This library defines the GL
// entry points themselves (C linkage, the prototypes of <GL/gl.h>), so the
// layers above it compile unchanged against platform/GL.h; a back end links
// it in place of the system's OpenGL and draws with the ES functions of the
// table it gives here.
//
// What is kept of GL 1.1: matrix stacks (modelview, projection, a texture
// matrix per unit; no push or pop), immediate mode, display lists compiled
// into buffers, two texture units with the environments MODULATE, REPLACE,
// ADD and COMBINE (RGB functions REPLACE, MODULATE, ADD), eye-linear
// generation of s and t, blending, depth test, mask and range, face culling,
// scissor, clear and glReadPixels. Textures take internal formats 3 and 4
// (and GL_RGB, GL_RGBA); GL_CLAMP keeps its meaning under linear filtering
// (samples within half a texel of an edge blend with the transparent black
// border). What the layer lacks (lighting, other environments and
// generation modes, mipmap levels, polygon modes but fill) is refused with
// GL_INVALID_ENUM or GL_INVALID_VALUE, which glGetError reports; switching
// off a capability it lacks is taken. glTexImage2D and glReadBuffer run at
// once, also while a list is compiled.
//
// Contexts: one per ES context, made current together with it. Every GL
// call acts on the current one; without one, calls do nothing. All calls
// come from the one thread that owns the ES context.
#pragma once

#include "platform/gles/EsFunctions.h"

namespace fixedgl {

struct Context;

struct ContextOptions {
    // Map GL_CLAMP to plain edge clamping, without the border blend: only
    // to measure what the blend changes.
    bool clampToEdgeOnly = false;
};

// A fresh GL 1.1 default state that draws through `es`; the table is
// copied. Makes no ES call: ES objects are made on first use, with the ES
// context current.
Context* createContext(const EsFunctions& es, const ContextOptions& options = {});
// Null leaves no context current.
void makeCurrent(Context* context);
Context* currentContext();
// Frees the layer's memory; the ES objects go with the ES context.
void destroyContext(Context* context);

// The extension entry points by name, for wglGetProcAddress:
// glActiveTextureARB, glClientActiveTextureARB, glMultiTexCoord1fARB,
// glMultiTexCoord2fARB. Null for any other name.
void* procAddress(const char* name);

// Counters of the ES work done, for benchmarks and tests.
struct Statistics {
    unsigned draws = 0;            // ES draw calls
    unsigned programsBuilt = 0;    // shader variants compiled and linked
    unsigned programSwitches = 0;  // useProgram calls
    unsigned uniformUploads = 0;   // uniform values sent
    unsigned bufferUploads = 0;    // vertex data sent (immediate batches and list buffers)
};
Statistics statistics();

}  // namespace fixedgl

// The GL_ARB_multitexture entry points, resolved once at start-up for the
// current rendering context. The names are macros over our own pointers so
// that they never clash with prototypes a system header may declare.
#pragma once

#include "platform/GL.h"

using MultiTexCoord1fProc = void (*)(GLenum unit, GLfloat s);
using MultiTexCoord2fProc = void (*)(GLenum unit, GLfloat s, GLfloat t);
using ActiveTextureProc = void (*)(GLenum unit);
using ClientActiveTextureProc = void (*)(GLenum unit);

extern MultiTexCoord1fProc vrokMultiTexCoord1fARB;
extern MultiTexCoord2fProc vrokMultiTexCoord2fARB;
extern ActiveTextureProc vrokActiveTextureARB;
extern ClientActiveTextureProc vrokClientActiveTextureARB;

#define glMultiTexCoord1fARB vrokMultiTexCoord1fARB
#define glMultiTexCoord2fARB vrokMultiTexCoord2fARB
#define glActiveTextureARB vrokActiveTextureARB
#define glClientActiveTextureARB vrokClientActiveTextureARB

// True when `extensions` names "GL_ARB_multitexture" as a whole word;
// words are separated by spaces, tabs and line breaks. Null counts as absent.
bool hasMultitextureExtension(const char* extensions);

// Tests the current context for the extension and resolves the four entry
// points through wglGetProcAddress. Without it, or when glActiveTextureARB
// or glMultiTexCoord2fARB resolves to nothing: the "Multitexture not Found"
// box, and false, with no pointer set.
[[nodiscard]] bool initMultitexture();

// The same over a given extension string and procedure lookup (tests).
using ProcLookup = void* (*)(const char* name);
[[nodiscard]] bool initMultitextureWith(const char* extensions, ProcLookup lookup);

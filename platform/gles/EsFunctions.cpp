/*
 * Fills a table of ES function pointers by name, through a lookup that the caller supplies.
 * loadEsFunctions clears the table, then hands each field with its GL name to load, which stores
 * the pointer and reports whether there was one. The reports are combined into a single result,
 * which the caller has to check before drawing through the table.
 */
#include "platform/gles/EsFunctions.h"

namespace fixedgl {

namespace {

// Proc is deduced from the field, so the cast takes the signature declared in EsFunctions. The
// compiler can't tell whether the name belongs to that field, so each pairing below has to be
// right.
template <typename Proc>
bool load(Proc& field, EsLookup lookup, const char* name) {
    field = reinterpret_cast<Proc>(lookup(name));
    return field != nullptr;
}

}  // namespace

bool loadEsFunctions(EsFunctions& t, EsLookup lookup) {
    // Cleared before the check below, so a null lookup leaves null pointers rather than whatever
    // the table held before.
    t = EsFunctions{};
    if (lookup == nullptr) return false;
    bool ok = true;
    // Unlike &&, &= calls load even when ok is already false. If only glClear is missing, t.clear
    // is null, the later fields are still filled, and ok ends false.
    ok &= load(t.activeTexture, lookup, "glActiveTexture");
    ok &= load(t.attachShader, lookup, "glAttachShader");
    ok &= load(t.bindAttribLocation, lookup, "glBindAttribLocation");
    ok &= load(t.bindBuffer, lookup, "glBindBuffer");
    ok &= load(t.bindTexture, lookup, "glBindTexture");
    ok &= load(t.blendFunc, lookup, "glBlendFunc");
    ok &= load(t.bufferData, lookup, "glBufferData");
    ok &= load(t.bufferSubData, lookup, "glBufferSubData");
    ok &= load(t.clear, lookup, "glClear");
    ok &= load(t.clearColor, lookup, "glClearColor");
    ok &= load(t.compileShader, lookup, "glCompileShader");
    ok &= load(t.createProgram, lookup, "glCreateProgram");
    ok &= load(t.createShader, lookup, "glCreateShader");
    ok &= load(t.cullFace, lookup, "glCullFace");
    ok &= load(t.deleteBuffers, lookup, "glDeleteBuffers");
    ok &= load(t.deleteProgram, lookup, "glDeleteProgram");
    ok &= load(t.deleteShader, lookup, "glDeleteShader");
    ok &= load(t.deleteTextures, lookup, "glDeleteTextures");
    ok &= load(t.depthFunc, lookup, "glDepthFunc");
    ok &= load(t.depthMask, lookup, "glDepthMask");
    ok &= load(t.depthRangef, lookup, "glDepthRangef");
    ok &= load(t.disable, lookup, "glDisable");
    ok &= load(t.disableVertexAttribArray, lookup, "glDisableVertexAttribArray");
    ok &= load(t.drawArrays, lookup, "glDrawArrays");
    ok &= load(t.drawElements, lookup, "glDrawElements");
    ok &= load(t.enable, lookup, "glEnable");
    ok &= load(t.enableVertexAttribArray, lookup, "glEnableVertexAttribArray");
    ok &= load(t.finish, lookup, "glFinish");
    ok &= load(t.flush, lookup, "glFlush");
    ok &= load(t.genBuffers, lookup, "glGenBuffers");
    ok &= load(t.genTextures, lookup, "glGenTextures");
    ok &= load(t.getIntegerv, lookup, "glGetIntegerv");
    ok &= load(t.getProgramInfoLog, lookup, "glGetProgramInfoLog");
    ok &= load(t.getProgramiv, lookup, "glGetProgramiv");
    ok &= load(t.getShaderInfoLog, lookup, "glGetShaderInfoLog");
    ok &= load(t.getShaderiv, lookup, "glGetShaderiv");
    ok &= load(t.getString, lookup, "glGetString");
    ok &= load(t.getUniformLocation, lookup, "glGetUniformLocation");
    ok &= load(t.linkProgram, lookup, "glLinkProgram");
    ok &= load(t.pixelStorei, lookup, "glPixelStorei");
    ok &= load(t.readPixels, lookup, "glReadPixels");
    ok &= load(t.scissor, lookup, "glScissor");
    ok &= load(t.shaderSource, lookup, "glShaderSource");
    ok &= load(t.texImage2D, lookup, "glTexImage2D");
    ok &= load(t.texParameteri, lookup, "glTexParameteri");
    ok &= load(t.uniform1i, lookup, "glUniform1i");
    ok &= load(t.uniform2f, lookup, "glUniform2f");
    ok &= load(t.uniformMatrix4fv, lookup, "glUniformMatrix4fv");
    ok &= load(t.useProgram, lookup, "glUseProgram");
    ok &= load(t.vertexAttrib4fv, lookup, "glVertexAttrib4fv");
    ok &= load(t.vertexAttribPointer, lookup, "glVertexAttribPointer");
    ok &= load(t.viewport, lookup, "glViewport");
    // ok speaks only for the names listed above: a field added to EsFunctions without its own line
    // stays null and doesn't turn it false.
    return ok;
}

}  // namespace fixedgl

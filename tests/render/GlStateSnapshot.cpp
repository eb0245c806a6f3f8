/*
 * Queries the current GL context and writes what it answers in a fixed order, so two texts can be
 * compared line by line. The global switches come first, then the global values, then the same set
 * of queries for texture units 0 and 1. Switches, enums, integers and floats alike pass through
 * one float formatter, so enums appear as their numbers. A context must be current on the calling
 * thread. The only state changed on the way is the active texture unit, which is put back at the
 * end.
 */
#include "tests/render/GlStateSnapshot.h"

#include "assets/Multitexture.h"
#include "platform/GL.h"

#include <GL/glext.h>

#include <cstdio>

namespace {

// Nine significant digits tell any two different floats apart, so values that differ only in the
// last bit still give different text: 0.1f prints as 0.100000001. The longest such number, with
// sign and exponent, fits well within the 32 characters.
void add(std::string& text, const char* name, const GLfloat* values, int count) {
    text += name;
    for (int i = 0; i < count; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, " %.9g", static_cast<double>(values[i]));
        text += number;
    }
    text += "\n";
}

void addFloats(std::string& text, const char* name, GLenum what, int count) {
    // GL writes as many values as the state has, whatever count says, so the array must hold the
    // largest one asked for, a 4x4 matrix. Count only sets how many are printed.
    GLfloat values[16] = {};
    glGetFloatv(what, values);
    add(text, name, values, count);
}

void addEnabled(std::string& text, const char* name, GLenum capability) {
    const GLfloat value = glIsEnabled(capability) ? 1.0f : 0.0f;
    add(text, name, &value, 1);
}

}  // namespace

std::string glStateSnapshot() {
    std::string text;
    const struct {
        const char* name;
        GLenum capability;
    } capabilities[] = {
        {"blend", GL_BLEND},           {"depth test", GL_DEPTH_TEST}, {"cull face", GL_CULL_FACE},
        {"scissor test", GL_SCISSOR_TEST}, {"alpha test", GL_ALPHA_TEST}, {"stencil test", GL_STENCIL_TEST},
        {"fog", GL_FOG},               {"lighting", GL_LIGHTING},     {"dither", GL_DITHER},
        {"colour material", GL_COLOR_MATERIAL}, {"normalize", GL_NORMALIZE},
    };
    for (const auto& c : capabilities) addEnabled(text, c.name, c.capability);
    const struct {
        const char* name;
        GLenum what;
        int count;
    } values[] = {
        {"blend src", GL_BLEND_SRC, 1},          {"blend dst", GL_BLEND_DST, 1},
        {"depth func", GL_DEPTH_FUNC, 1},        {"depth mask", GL_DEPTH_WRITEMASK, 1},
        {"depth range", GL_DEPTH_RANGE, 2},      {"depth clear", GL_DEPTH_CLEAR_VALUE, 1},
        {"cull face mode", GL_CULL_FACE_MODE, 1}, {"front face", GL_FRONT_FACE, 1},
        {"polygon mode", GL_POLYGON_MODE, 2},    {"shade model", GL_SHADE_MODEL, 1},
        {"clear colour", GL_COLOR_CLEAR_VALUE, 4}, {"colour mask", GL_COLOR_WRITEMASK, 4},
        {"current colour", GL_CURRENT_COLOR, 4}, {"current normal", GL_CURRENT_NORMAL, 3},
        {"viewport", GL_VIEWPORT, 4},            {"scissor box", GL_SCISSOR_BOX, 4},
        {"matrix mode", GL_MATRIX_MODE, 1},      {"active texture", GL_ACTIVE_TEXTURE, 1},
        {"client active texture", GL_CLIENT_ACTIVE_TEXTURE, 1},
        {"modelview", GL_MODELVIEW_MATRIX, 16},  {"projection", GL_PROJECTION_MATRIX, 16},
        {"draw buffer", GL_DRAW_BUFFER, 1},      {"read buffer", GL_READ_BUFFER, 1},
    };
    // This must run before the loop over the units, which would otherwise change the active
    // texture recorded here.
    for (const auto& v : values) addFloats(text, v.name, v.what, v.count);

    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (const GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}) {
        // The queries below answer for the active unit, so it is selected first. The prefix keeps
        // the units' lines apart, as in "unit 1 texture 2d 0".
        glActiveTextureARB(unit);
        const std::string prefix = unit == GL_TEXTURE0_ARB ? "unit 0 " : "unit 1 ";
        addEnabled(text, (prefix + "texture 2d").c_str(), GL_TEXTURE_2D);
        addEnabled(text, (prefix + "gen s").c_str(), GL_TEXTURE_GEN_S);
        addEnabled(text, (prefix + "gen t").c_str(), GL_TEXTURE_GEN_T);
        addFloats(text, (prefix + "binding").c_str(), GL_TEXTURE_BINDING_2D, 1);
        addFloats(text, (prefix + "texture matrix").c_str(), GL_TEXTURE_MATRIX, 16);
        addFloats(text, (prefix + "current texcoord").c_str(), GL_CURRENT_TEXTURE_COORDS, 4);
        const struct {
            const char* name;
            GLenum what;
        } environment[] = {{"env mode", GL_TEXTURE_ENV_MODE}, {"combine rgb", GL_COMBINE_RGB_ARB},
                           {"combine alpha", GL_COMBINE_ALPHA}, {"source0 rgb", GL_SOURCE0_RGB},
                           {"source1 rgb", GL_SOURCE1_RGB}};
        for (const auto& e : environment) {
            GLfloat value = 0;
            glGetTexEnvfv(GL_TEXTURE_ENV, e.what, &value);
            add(text, (prefix + e.name).c_str(), &value, 1);
        }
        GLfloat colour[4] = {};
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
        add(text, (prefix + "env colour").c_str(), colour, 4);
        for (const GLenum coordinate : {GL_S, GL_T}) {
            const std::string name = prefix + (coordinate == GL_S ? "s " : "t ");
            GLfloat mode = 0, plane[4] = {};
            glGetTexGenfv(coordinate, GL_TEXTURE_GEN_MODE, &mode);
            add(text, (name + "gen mode").c_str(), &mode, 1);
            // GL returns the plane in eye coordinates, already transformed by the modelview matrix
            // in force when it was set, so the same plane set under another matrix reads
            // differently.
            glGetTexGenfv(coordinate, GL_EYE_PLANE, plane);
            add(text, (name + "eye plane").c_str(), plane, 4);
        }
    }
    glActiveTextureARB(static_cast<GLenum>(active));
    return text;
}

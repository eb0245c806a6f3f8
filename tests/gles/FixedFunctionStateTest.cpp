// The fixed-function layer's lists, matrices, errors, strings and reads:
// a display list draws what the same calls draw at once and leaves the same
// state; the perspective of the show's GLU; what the layer refuses; the
// extension check of start-up; the formats of glReadPixels; and that ES
// hears only of what changed.
#include "platform/gles/FixedFunctionGL.h"
#include "tests/gles/LayerFixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

// Declared at global scope on purpose: inside the unnamed namespace below, these would name
// different functions, local to this file, and the calls would not link.
bool initMultitexture();
bool hasMultitextureExtension(const char* extensions);

namespace {

using LayerState = LayerTest;

// What a list may leave behind, as glGet reports it.
struct Snapshot {
    float color[4], texCoord0[4], texCoord1[4], modelView[16];
    GLint activeTexture, boundTexture;
    GLboolean blend, texture2D;

    // Compared array by array, since the bytes that pad the end of the struct have no defined
    // value. The floats must agree bit for bit, so 0 and -0 count as different here.
    bool operator==(const Snapshot& o) const {
        return std::memcmp(color, o.color, sizeof color) == 0 && std::memcmp(texCoord0, o.texCoord0, sizeof texCoord0) == 0 &&
               std::memcmp(texCoord1, o.texCoord1, sizeof texCoord1) == 0 &&
               std::memcmp(modelView, o.modelView, sizeof modelView) == 0 && activeTexture == o.activeTexture &&
               boundTexture == o.boundTexture && blend == o.blend && texture2D == o.texture2D;
    }
};

// Reads the state through the layer's own queries and leaves it as found, including the active
// unit.
Snapshot snapshot() {
    Snapshot s{};
    glGetFloatv(GL_CURRENT_COLOR, s.color);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView);
    // Read before the switches below, because it is both part of the snapshot and what the
    // switches are undone with.
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &s.activeTexture);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, s.texCoord1);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, s.texCoord0);
    // Must come before the last queries: the bound texture and GL_TEXTURE_2D belong to the active
    // unit, so they would otherwise be reported for unit 0 whatever the calls had left active.
    glActiveTextureARB(static_cast<GLenum>(s.activeTexture));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.boundTexture);
    s.blend = glIsEnabled(GL_BLEND);
    s.texture2D = glIsEnabled(GL_TEXTURE_2D);
    return s;
}

// For use between glBegin and glEnd. It leaves (0.5, 1) as the current coordinate of unit 0, which
// a replayed list must leave behind as well.
void triangle(float x, float y, float size) {
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, 0, 0);
    glVertex3f(x, y, 0);
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, 1, 0);
    glVertex3f(x + size, y, 0);
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, 0.5f, 1);
    glVertex3f(x, y + size, 0);
}

// Each script runs twice from the same start, once at once and once from a list, and both the
// picture and the state left behind must be equal.
TEST_F(LayerState, ListReplayDrawsAndLeavesWhatImmediateCallsDo) {
    const std::vector<std::uint8_t> texels = {250, 40, 40, 40, 250, 40, 40, 40, 250, 200, 200, 200};
    // A row of two RGB texels is 6 bytes. Under GL's default alignment of 4 it would be taken as
    // 8, and the 12 bytes given would be too few.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLuint texture = makeTexture(3, GL_RGB, 2, 2, texels, GL_CLAMP, GL_LINEAR);
    const GLuint other = makeTexture(3, GL_RGB, 2, 2, std::vector<std::uint8_t>(12, 90), GL_REPEAT, GL_LINEAR);
    // The last script captures this by reference, so the list can be made after the table, as long
    // as that happens before the scripts run.
    GLuint inner = 0;
    struct Script {
        const char* what;
        std::function<void()> calls;
    };
    const Script scripts[] = {
        {"a mesh: coordinates per corner, the colour of the caller",
         [] {
             // No colour is set here, so the list has to take the one current when it is called,
             // not when it was recorded.
             glBegin(GL_TRIANGLES);
             triangle(-0.9f, -0.9f, 1.2f);
             triangle(0.1f, -0.5f, 0.8f);
             glEnd();
         }},
        {"a bind and a quad, as a scene's list",
         [other] {
             glActiveTextureARB(GL_TEXTURE0_ARB);
             glEnable(GL_TEXTURE_2D);
             glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_COMBINE_ARB));
             glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, static_cast<GLfloat>(GL_REPLACE));
             glBindTexture(GL_TEXTURE_2D, other);
             LayerTest::drawQuad(-0.5f, -0.5f, 0.7f, 0.3f);
         }},
        {"colours per corner, blended, with a turn",
         [] {
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
             // The turn is not undone, so the snapshot also shows whether a list leaves its matrix
             // changes behind.
             glRotatef(20, 0, 0, 1);
             glBegin(GL_QUADS);
             glColor4f(1, 0, 0, 1);
             glVertex3f(-0.6f, -0.6f, 0);
             glColor4f(0, 1, 0, 1);
             glVertex3f(0.6f, -0.6f, 0);
             glColor4f(0, 0, 1, 0.5f);
             glVertex3f(0.6f, 0.6f, 0);
             glColor4f(1, 1, 1, 1);
             glVertex3f(-0.6f, 0.6f, 0);
             glEnd();
         }},
        {"a colour set after the first corner",
         [] {
             // This corner takes the caller's colour (0.5, 1, 0.75) and the next two the list's
             // own, so one primitive mixes a colour known only at the call with one known at
             // recording.
             glBegin(GL_TRIANGLES);
             glVertex3f(-0.8f, -0.8f, 0);
             glColor3f(0.2f, 0.9f, 0.3f);
             glVertex3f(0.8f, -0.8f, 0);
             glVertex3f(0, 0.8f, 0);
             glEnd();
         }},
        {"one coordinate for every corner, set before the first",
         [] {
             // All four corners share one coordinate, which need not vary in the buffer, but it
             // must still be current afterwards in place of the caller's (0.5, 0.5).
             glBegin(GL_TRIANGLE_FAN);
             glMultiTexCoord2fARB(GL_TEXTURE0_ARB, 0.25f, 0.75f);
             glVertex3f(-0.7f, -0.7f, 0);
             glVertex3f(0.7f, -0.7f, 0);
             glVertex3f(0.7f, 0.7f, 0);
             glVertex3f(-0.7f, 0.7f, 0);
             glEnd();
         }},
        {"a list within the list",
         [&inner] {
             // The inner list is drawn under two matrices. The scale acts before the move, so in
             // the second drawing x becomes 0.5 * x + 0.2.
             glTranslatef(0.2f, 0.1f, 0);
             glCallList(inner);
             glScalef(0.5f, 0.5f, 1);
             glCallList(inner);
         }},
    };
    inner = glGenLists(1);
    glNewList(inner, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    triangle(-0.5f, -0.5f, 0.9f);
    glEnd();
    glEndList();

    // Runs before both drawings and undoes what a script may leave, such as blending, the turned
    // matrix, the other texture or the combine mode. Colour and coordinate have unusual values, so
    // that a list which loses the caller's shows in the picture.
    const auto startState = [texture] {
        glDisable(GL_BLEND);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glActiveTextureARB(GL_TEXTURE0_ARB);
        glEnable(GL_TEXTURE_2D);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor4f(0.5f, 1, 0.75f, 1);
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, 0.5f, 0.5f);
        glClearColor(0.1f, 0.2f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    for (const Script& s : scripts) {
        startState();
        s.calls();
        const std::vector<std::uint8_t> direct = readPicture();
        const Snapshot afterDirect = snapshot();

        // Recorded while the state left by the direct run is current, and called only after the
        // start state is back. A list that fixed the caller's values while recording would
        // therefore draw something else. GL_COMPILE draws nothing by itself.
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        s.calls();
        glEndList();
        startState();
        glCallList(list);
        // Compared inside EXPECT_TRUE, so a failure names the script instead of printing every
        // byte of both pictures.
        EXPECT_TRUE(readPicture() == direct) << s.what;
        EXPECT_TRUE(snapshot() == afterDirect) << s.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << s.what;
    }
}

// A list's vertices go to ES once; calling it again sends only what changed.
TEST_F(LayerState, ListsAndUniformsGoToESOnlyOnce) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 100; ++i) triangle(-1 + 0.02f * i, -0.5f, 0.3f);
    glEnd();
    glEndList();
    // The first call may upload the vertices, set uniforms and switch programs; the counts are
    // taken after it, so that only the repeats are measured.
    glCallList(list);
    const fixedgl::Statistics first = fixedgl::statistics();
    for (int i = 0; i < 10; ++i) glCallList(list);
    const fixedgl::Statistics again = fixedgl::statistics();
    // The counters are running totals, so only differences mean anything: ten calls make ten
    // draws, and the other three totals must stand still.
    EXPECT_EQ(again.draws - first.draws, 10u);
    EXPECT_EQ(again.bufferUploads, first.bufferUploads);
    EXPECT_EQ(again.uniformUploads, first.uniformUploads);
    EXPECT_EQ(again.programSwitches, first.programSwitches);
    // Moves the modelview matrix and nothing else, so exactly one uniform may follow; sending any
    // other again would fail.
    glTranslatef(0.1f, 0, 0);
    glCallList(list);
    EXPECT_EQ(fixedgl::statistics().uniformUploads - again.uniformUploads, 1u) << "the new modelview-projection";
}

TEST_F(LayerState, ShowsPerspectiveArrivesInSinglePrecision) {
    struct Case {
        double aspect;
    };
    for (const Case& c : {Case{4.0 / 3.0}, Case{16.0 / 9.0}, Case{1.0}}) {
        glMatrixMode(GL_PROJECTION);
        // gluPerspective multiplies the current matrix, so only from the identity is the result
        // the perspective alone.
        glLoadIdentity();
        gluPerspective(90.0, c.aspect, 0.5, -80.0);
        GLfloat m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        // The angle is halved and turned into radians in one step: 90 * pi / 360 is 45 degrees,
        // which makes f about 1 and the first element about 0.75 for an aspect of 4 / 3.
        const double f = 1.0 / std::tan(90.0 * M_PI / 360.0);
        // Column-major, so the depth terms are elements 10 and 14: -79.5 / 80.5, about -0.988, and
        // -80 / 80.5, about -0.994. Each is worked out in double and narrowed once, as the
        // comparison below is exact.
        const float expected[16] = {static_cast<float>(f / c.aspect), 0, 0, 0, 0, static_cast<float>(f), 0, 0, 0, 0,
                                    static_cast<float>((-80.0 + 0.5) / (0.5 + 80.0)), -1, 0, 0,
                                    static_cast<float>(2 * -80.0 * 0.5 / (0.5 + 80.0)), 0};
        for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i]) << "aspect " << c.aspect << ", element " << i;
    }
}

// Some rows expect no error: switching off what is not kept, or asking for a default, is accepted,
// while asking for the feature itself is refused.
TEST_F(LayerState, RefusesWhatItDoesNotKeepWithGLsErrors) {
    struct Case {
        const char* what;
        std::function<void()> call;
        GLenum error;
    };
    const Case cases[] = {
        {"lighting", [] { glEnable(GL_LIGHTING); }, GL_INVALID_ENUM},
        {"switching lighting off", [] { glDisable(GL_LIGHTING); }, GL_NO_ERROR},
        {"the blend environment", [] { glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND); }, GL_INVALID_ENUM},
        {"a combine function beyond add",
         [] { glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, static_cast<GLfloat>(GL_INTERPOLATE_ARB)); },
         GL_INVALID_ENUM},
        {"a default combine source", [] { glTexEnvf(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_TEXTURE); }, GL_NO_ERROR},
        {"sphere mapping", [] { glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP); }, GL_INVALID_ENUM},
        {"lines for polygons", [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); }, GL_INVALID_ENUM},
        {"internal format 1", [] { glTexImage2D(GL_TEXTURE_2D, 0, 1, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr); },
         GL_INVALID_VALUE},
        {"a second level", [] { glTexImage2D(GL_TEXTURE_2D, 1, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr); },
         GL_INVALID_VALUE},
        {"a third unit", [] { glActiveTextureARB(GL_TEXTURE0_ARB + 2); }, GL_INVALID_ENUM},
        {"glEnd without glBegin", [] { glEnd(); }, GL_INVALID_OPERATION},
        {"an enable between glBegin and glEnd",
         [] {
             // The block is closed again so that later cases do not run inside it. That glEnd must
             // raise no error of its own, since the loop expects exactly one.
             glBegin(GL_TRIANGLES);
             glEnable(GL_BLEND);
             glEnd();
         },
         GL_INVALID_OPERATION},
        {"list 0", [] { glNewList(0, GL_COMPILE); }, GL_INVALID_VALUE},
        {"glEndList without a list", [] { glEndList(); }, GL_INVALID_OPERATION},
        {"reading as luminance", [] {
             std::uint8_t byte = 0;
             glReadPixels(0, 0, 1, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, &byte);
         },
         GL_INVALID_ENUM},
    };
    for (const Case& c : cases) {
        c.call();
        // Reading the error also clears it, so the second read must find none, and no case can
        // pass on to the next an error it left.
        EXPECT_EQ(glGetError(), c.error) << c.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what << ": the error is reported once";
    }
}

TEST_F(LayerState, StartUpFindsMultitextureAndOnlyTheLayersEntryPoints) {
    // glGetString returns unsigned characters, hence the casts here and below.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    EXPECT_TRUE(hasMultitextureExtension(extensions));
    EXPECT_NE(std::string(extensions).find("GL_ARB_texture_env_combine"), std::string::npos);
    // A prefix test; the space after 1.1 keeps a version such as 1.10 from matching.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).rfind("1.1 ", 0), 0u);
    EXPECT_TRUE(initMultitexture());
    EXPECT_EQ(wglGetProcAddress("glActiveTextureARB"), fixedgl::procAddress("glActiveTextureARB"));
    EXPECT_NE(wglGetProcAddress("glMultiTexCoord2fARB"), nullptr);
    // As on Windows, functions of OpenGL 1.1 such as glBegin and glDrawArrays are not handed out
    // here. Neither are later names without the ARB suffix, even where the suffixed one is found.
    for (const char* name : {"glActiveTexture", "glDrawArrays", "glUseProgram", "glBegin"})
        EXPECT_EQ(wglGetProcAddress(name), nullptr) << name;
}

TEST_F(LayerState, ReadPixelsPacksRowsAsAsked) {
    // Bottom-left pixel one colour, the rest another.
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear obeys the scissor box, so the second clear reaches only the pixel at (0, 0).
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The clear colours as bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153.
    const std::uint8_t corner[4] = {255, 0, 0, 255}, rest[4] = {51, 102, 153, 255};
    struct Case {
        GLenum format;
        // The stride is three pixels rounded up to the alignment: 9 bytes of RGB stay 9 at 1 and
        // become 12 at 4, and 12 bytes of RGBA become 16 at 8.
        int components, alignment, stride;
        bool swap;
    };
    const Case cases[] = {
        {GL_RGB, 3, 1, 9, false}, {GL_RGB, 3, 4, 12, false}, {GL_RGBA, 4, 8, 16, false}, {GL_BGRA, 4, 4, 12, true},
    };
    for (const Case& c : cases) {
        // Filled with a marker that none of the expected channels equals, so a byte that was not
        // written can be told from one that was. The largest case needs 16 + 12 = 28 of the 64
        // bytes.
        std::vector<std::uint8_t> out(64, 0xEE);
        glPixelStorei(GL_PACK_ALIGNMENT, c.alignment);
        glReadPixels(0, 0, 3, 2, c.format, GL_UNSIGNED_BYTE, out.data());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // Rows arrive from the bottom up, so the red pixel is the first one in the buffer.
                const std::uint8_t* want = x == 0 && y == 0 ? corner : rest;
                const std::uint8_t* got = &out[y * c.stride + x * c.components];
                for (int k = 0; k < c.components; ++k) {
                    // For BGRA, channels 0 and 2 change places while green and alpha stay, so the
                    // red corner is expected as 0, 0, 255, 255.
                    const int from = c.swap && k != 1 && k != 3 ? 2 - k : k;
                    EXPECT_EQ(got[k], want[from]) << "format " << c.format << ", alignment " << c.alignment << ", ("
                                                  << x << ", " << y << ") channel " << k;
                }
            }
        // The last row gets no padding: RGB at alignment 4 ends after 12 + 9 = 21 bytes, and byte
        // 21 must still hold the marker although a full stride would run to 24.
        const std::size_t used = static_cast<std::size_t>(c.stride) + 3 * c.components;
        EXPECT_EQ(out[used], 0xEE) << "nothing written past the last row";
    }
}

}  // namespace

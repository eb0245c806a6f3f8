// A fresh ES 2.0 context with the fixed-function layer current, for each
// test, on the headless back end's ES variant; helpers to make textures,
// draw quads and read the picture.
#pragma once

#include "platform/GL.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A pixel or texel, 0..255 per channel.
struct Rgba {
    int c[4];
    int& operator[](int i) { return c[i]; }
    int operator[](int i) const { return c[i]; }
    bool operator==(const Rgba& o) const { return c[0] == o.c[0] && c[1] == o.c[1] && c[2] == o.c[2] && c[3] == o.c[3]; }
};

class LayerTest : public ::testing::Test {
public:
    static constexpr int kSize = 32;

protected:
    void SetUp() override {
        headless::reset();
        if (!headless::makeStandaloneContext(kSize, kSize)) GTEST_SKIP() << "no OpenGL ES 2.0 context from EGL";
        glViewport(0, 0, kSize, kSize);
        glGetError();
    }

    void TearDown() override { headless::reset(); }

public:
    // A texture of `width` x `height` texels on the active unit; `texels`
    // holds them as `format` with rows aligned as the unpack alignment says.
    static GLuint makeTexture(GLint internalFormat, GLenum format, int width, int height,
                              const std::vector<std::uint8_t>& texels, GLint wrap = GL_REPEAT,
                              GLint filter = GL_NEAREST) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return name;
    }

    // A quad from (x0, y0) to (x1, y1) at depth 0, with unit 0 and unit 1
    // coordinates from (s0, t0) to (s1, t1), counter-clockwise.
    static void drawQuad(float x0, float y0, float x1, float y1, float s0 = 0, float t0 = 0, float s1 = 1,
                         float t1 = 1) {
        const float corners[4][4] = {{x0, y0, s0, t0}, {x1, y0, s1, t0}, {x1, y1, s1, t1}, {x0, y1, s0, t1}};
        glBegin(GL_QUADS);
        for (const auto& c : corners) {
            glMultiTexCoord2fARB(GL_TEXTURE0_ARB, c[2], c[3]);
            glMultiTexCoord2fARB(GL_TEXTURE1_ARB, c[2], c[3]);
            glVertex3f(c[0], c[1], 0.0f);
        }
        glEnd();
    }

    static void drawFullQuad() { drawQuad(-1, -1, 1, 1); }

    // RGBA of the whole picture, bottom row first.
    static std::vector<std::uint8_t> readPicture() {
        std::vector<std::uint8_t> pixels(kSize * kSize * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static Rgba pixelAt(const std::vector<std::uint8_t>& picture, int x, int y) {
        const std::uint8_t* p = &picture[(static_cast<std::size_t>(y) * kSize + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

inline bool near(const Rgba& a, const Rgba& b, int tolerance) {
    for (int c = 0; c < 4; ++c)
        if (a[c] - b[c] > tolerance || b[c] - a[c] > tolerance) return false;
    return true;
}

inline std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << "(" << p[0] << ", " << p[1] << ", " << p[2] << ", " << p[3] << ")";
}

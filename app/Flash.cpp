/*
 * Lays a white quad over what is already drawn while the music clock is inside a flash window, its
 * brightness rising and falling once across it.
 */
#include "app/Flash.h"
#include "app/MusicPlayer.h"
#include "app/ScreenQuad.h"
#include "assets/Multitexture.h"
#include "platform/GL.h"

#include <cmath>

const TimeWindow kFlashWindows[kFlashCount] = {
    {0, 100},       {6000, 8000},   {29750, 30250},   {48000, 52000},
    {62000, 64000}, {85000, 89000}, {114000, 116000}, {120000, 124000},
};

float flashLevel(std::uint32_t first, std::uint32_t last, std::uint32_t t) {
    // Besides giving 0 outside, this keeps the unsigned t - first below from wrapping when t is
    // early.
    if (t < first || t > last) return 0.0f;
    // NOTE: 3.14159f, not pi: at `last` the level is about 2.5e-6, not 0.
    const long double phase = static_cast<long double>(t - first) * static_cast<long double>(3.14159f) /
                              static_cast<long double>(static_cast<std::int32_t>(last - first));
    // Half a sine wave: for 6000 to 8000, t = 6500 gives about 0.707 and t = 7000 about 1.
    return static_cast<float>(std::sin(phase));
}

void flash(std::uint32_t first, std::uint32_t last) {
    const std::uint32_t t = musicTime();
    if (t < first || t > last) return;
    const float level = flashLevel(first, last, t);

    glLoadIdentity();
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_2D);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    // With the test on, scene geometry nearer than the quad would hide part of the flash.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Adds level to each colour channel, so black becomes grey and bright areas reach white first.
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(level, level, level);
    // Corners +-3: wider than any aspect ratio shows at this depth.
    glBegin(GL_QUADS);
    glVertex3f(-3.0f, 3.0f, kScreenQuadZ);
    glVertex3f(-3.0f, -3.0f, kScreenQuadZ);
    glVertex3f(3.0f, -3.0f, kScreenQuadZ);
    glVertex3f(3.0f, 3.0f, kScreenQuadZ);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void drawFlashes() {
    for (const TimeWindow& window : kFlashWindows) flash(window.first, window.last);
}

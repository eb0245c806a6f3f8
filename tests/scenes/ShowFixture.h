// The show's start-up on the headless back end, without the driver, from
// the small archive of flat colours: window, multitexture, loading picture,
// then all seven scenes built in the driver's order. Shared by the scene GL
// tests of this folder, with helpers to read frames and GL state.
#pragma once

#include "app/Scene.h"
#include "assets/SceneObject.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "tests/support/TestArchive.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TitleScene;
class OrbitScene;
class TunnelScene;
class NightScene;
class CandyScene;
class GreetingsScene;
class LogoScene;

struct Show {
    DemoWindow* window = nullptr;
    std::vector<std::uint8_t> loadingPicture;  // RGBA, bottom row first
    TitleScene* title = nullptr;
    OrbitScene* orbit = nullptr;
    TunnelScene* tunnel = nullptr;
    NightScene* night = nullptr;
    CandyScene* candy = nullptr;
    GreetingsScene* greetings = nullptr;
    LogoScene* logo = nullptr;
    // The glActiveTextureARB calls compiled into each display list by the
    // seven inits, by list name.
    std::map<GLuint, std::vector<GLenum>> compiledUnitSelections;
};
extern Show show;

// A glActiveTextureARB call made while a recording ran: the unit, the list
// being compiled (0: none, the call took effect) and the modelview matrix
// at that moment (column major, as GL gives it).
struct UnitSelection {
    GLenum unit;
    GLuint list;
    std::array<GLfloat, 16> modelview;
};
// The entry point is our own pointer: a recording wraps it and passes every
// call on.
void startRecordingUnitSelections();
std::vector<UnitSelection> stopRecordingUnitSelections();

using Frame = std::vector<std::uint8_t>;  // RGBA, bottom row first

Frame readFrame();

struct Pixel {
    int r, g, b;
};
// x from the left, y from the top.
Pixel at(const Frame& frame, int x, int y);
void expectColour(const Pixel& p, Rgb expected, const std::string& what, int tolerance = 2);

// Where an eye-space point lands in the window, with the window's
// 90-degree projection: x from the left, y from the top.
struct ScreenPoint {
    int x, y;
};
ScreenPoint project(float x, float y, float z);
ScreenPoint project(const Vector3f& v);

// Draws one frame at music time t as the main loop does, without the flashes.
Frame renderAt(Scene& scene, std::uint32_t t);

// What the flash leaves, drawn at level 0 so that it adds nothing: the state
// every scene finds after the cut into it.
void handOver();

GLint integer(GLenum name);
void expectUnitState(GLenum unit, bool texturing, GLuint boundTexture, const char* what);

// The floor of each scene: the same quads and meshes, with the same
// blending, textures and transforms, drawn bare: one frame's GL work and
// nothing of the show around it (no schedule, no flashes, no scene objects,
// no state that the picture does not need). Uses the show's own scenes,
// which must be built, and leaves blending off, depth writes on and texture
// unit 1 off, as a scene expects to find them.
#pragma once

#include "app/Schedule.h"

#include <cstdint>

enum class SceneId { title, orbit, night, tunnel, candy, greetings, logo };

struct SceneSpan {
    SceneId id;
    const char* name;
    std::uint32_t first;  // ms: a stretch of the scene's window that no flash covers
    std::uint32_t last;
};

// In the order of the show; the night's and the greetings' own flashes fall
// between frames (see frameTimes).
extern const SceneSpan kSceneSpans[kSceneCount];

// `count` times spread evenly over the span, none inside a flash's window.
void frameTimes(const SceneSpan& span, int count, std::uint32_t* times);

void drawFloor(SceneId id, std::uint32_t t);

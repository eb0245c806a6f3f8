// The seven scenes in the show's order of building, Title, Orbit, Tunnel,
// Night, Candy, Greetings, Logo: the one list that the show's start-up, the
// viewer's rebuild and the scene tests all build from. The order matters:
// each init may leave GL state that the next one sees.
#pragma once

#include "app/Scene.h"
#include "app/Schedule.h"

// One scene of the list: the schedule's slot it fills, how it is built and
// how it is destroyed as the type it was made as (Scene has no virtual
// destructor: the show never destroys its scenes, only the viewer does).
struct ShowScene {
    Scene** slot;
    // Creates the scene into `into`, then runs its init.
    void (*build)(Scene*& into);
    void (*destroy)(Scene* scene);
};

// kSceneCount entries, in the order of building.
const ShowScene* showScenes();

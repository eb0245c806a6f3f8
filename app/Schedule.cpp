#include "app/Schedule.h"

Scene* titleScene = nullptr;
Scene* orbitScene = nullptr;
Scene* tunnelScene = nullptr;
Scene* nightScene = nullptr;
Scene* candyScene = nullptr;
Scene* greetingsScene = nullptr;
Scene* logoScene = nullptr;

namespace {

// Each scene holds the music time from its first ms up to the next one's;
// the windows leave no gap, and the last one runs to the end of the show.
struct Slot {
    std::uint32_t first;
    Scene** scene;
};

const Slot kSlots[] = {
    {0, &titleScene},     {7000, &orbitScene},      {30000, &nightScene}, {50000, &tunnelScene},
    {63000, &candyScene}, {87000, &greetingsScene}, {115000, &logoScene},
};

}  // namespace

Scene* sceneAt(std::uint32_t t) {
    Scene* scene = nullptr;
    for (const Slot& slot : kSlots)
        if (t >= slot.first) scene = *slot.scene;
    return scene;
}

void renderSchedule(std::uint32_t t) {
    if (Scene* scene = sceneAt(t)) scene->render();
}

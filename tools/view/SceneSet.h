// The seven scenes the viewer shows, with everything they own, so that a
// reload builds a whole new set from the archive and frees the set it
// replaces. (The show never frees its scenes; only the viewer replaces
// them.) On the program's one thread, with the rendering context current.
#pragma once

#include "assets/ResourceLedger.h"

#include <string>

class DemoWindow;

class SceneSet {
public:
    // Takes the scenes the schedule shows now, built by the show's start-up
    // while `built` recorded: they are freed when a rebuild replaces them.
    // Scenes shown that no ledger recorded are never freed.
    void adopt(ResourceLedger&& built);

    // Builds the seven scenes again from the archive as it is now, as the
    // show's start-up does: the window's default state, the loading picture
    // drawn and shown, then the inits in the show's order. When all of them
    // were built whole they replace the ones shown, which are freed; else
    // the new ones are freed at once, the shown stay and `member` names the
    // first member missing or damaged.
    [[nodiscard]] bool rebuild(DemoWindow& window, std::string& member);

private:
    ResourceLedger owned_;
};

#include "scenes/NightScene.h"

#include "app/Flash.h"
#include "app/MusicPlayer.h"
#include "platform/GL.h"

void NightScene::init() { buildSet(); }

// NOTE: only depth is cleared; where the sky and planets leave the view
// uncovered, the previous frame's colour stays.
void NightScene::render() {
    glClear(GL_DEPTH_BUFFER_BIT);
    const std::uint32_t t = musicTime();
    // The sway test reads the clock again: a frame whose two readings fall on
    // either side of 40000 ms is already still, with angles from the first.
    const std::uint32_t swayClock = musicTime();
    const PlanetFrame frame = nightMotion(t, swayClock);
    drawSky(frame.skyRotation);
    drawPlaced(*planetP, frame.planetP);
    drawPlaced(*planetV, frame.planetV);
    drawPlaced(*planetC, frame.planetC);
    flash(kNightFlashFirst, kNightFlashLast);
}

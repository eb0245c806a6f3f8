// The show's pictures, each made by its own function from fixed seeds.
#pragma once

#include "tools/content/drawing/Plane.h"

#include <string>
#include <vector>

namespace content {

struct ImageAsset {
    const char* name;  // archive member
    int edge;
    int components;  // 3 RGB, 4 RGBA
    Image (*make)();
    const char* description;
};

// Every picture of the archive, in the order the show first loads them.
const std::vector<ImageAsset>& imageAssets();
const ImageAsset* findImageAsset(const std::string& name);

Image makeLoading();
Image makeTitle();
Image makeTitleGlow();
Image makePalmSkin();
Image makeCitySkin();
Image makePlanetTropical();
Image makePlanetUrban();
Image makePlanetCandy();
Image makeNightSky();
Image makeCatSkin();
Image makeTextCard();
Image makeTunnelWall();
Image makeEnvHighlight();
Image makeWrapper();
Image makeCreditTibon();
Image makeCreditFamoq();
Image makeCreditRuzel();
Image makeAurora();
Image makeCharacter();
Image makeGreet1();
Image makeGreet2();
Image makeGreet3();
Image makeGreet4();
Image makeGreet5();
Image makeGreet6();
Image makeGreetBackground();
Image makeLogo();
// Not members of the archive: the program's icon, RGBA, `edge` pixels
// square, and the same drawing as SVG (256 units square).
Image makeIcon(int edge = 256);
std::string iconSvg();

}  // namespace content

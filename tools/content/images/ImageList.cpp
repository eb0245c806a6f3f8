/*
 * Ties each picture's archive name to its size, channel count, maker function and description. One
 * function returns the whole table in its fixed order, and the other searches that same table by
 * name. Listing or finding an entry paints nothing: the rows hold function pointers, and a picture
 * is made only when a caller invokes make.
 */
#include "tools/content/images/Images.h"

namespace content {

const std::vector<ImageAsset>& imageAssets() {
    // Built on the first call and shared by all later ones; C++ makes that first initialisation
    // run once even if threads race for it. The edge and component count are written by hand and
    // not compared here with what the maker returns, so a change to a maker's size must be
    // repeated in its row. For example, makeCharacter paints 512 by 512 on a clear ground, and its
    // row says 512 and 4, the one row with alpha.
    static const std::vector<ImageAsset> list = {
        {"loading.raw", 512, 3, makeLoading,
         "loading card: the show's name over a violet starry glow, and \"loading\""},
        {"texture_titre.raw", 512, 3, makeTitle,
         "title: VROK in a warm candy gradient with a plum rim over DEMOSYSTEM, glints, on black"},
        {"texture_titre_glow.raw", 512, 3, makeTitleGlow,
         "title glow: the lettering blurred in dim orange, black towards the edges"},
        {"texture_palmier.raw", 512, 3, makePalmSkin,
         "palm skin: ringed bark, two greens of frond with leaflet lines, coconuts, crown fibre"},
        {"texture_ville.raw", 512, 3, makeCitySkin,
         "city skin: violet, teal and brick facades with lit windows, roofs, a ringed plaza, glass, a spire"},
        {"texture_planete_p.raw", 256, 3, makePlanetTropical,
         "tropical planet: turquoise seas, sandy jungle islands, clouds, an island on top"},
        {"texture_planete_v.raw", 256, 3, makePlanetUrban,
         "urban planet: violet districts, lit street grid and windows, parks, a grey plaza on top"},
        {"texture_planete_c.raw", 256, 3, makePlanetCandy,
         "candy planet: pink swirl stripes with sprinkles and a dripping white icing cap"},
        {"texture_chat.raw", 512, 3, makeCatSkin,
         "cat skin: ginger tabby fur, white chest, muzzle and paws, green slit eyes, pink nose and ears"},
        {"texture_nuit.raw", 256, 3, makeNightSky,
         "night sky tile: stars of three tints over a faint violet and teal nebula, seamless"},
        {"texte.raw", 512, 3, makeTextCard,
         "text card (built, never drawn): six short lines about the three little worlds, on dusk violet"},
        {"texture_tunnel.raw", 256, 3, makeTunnelWall,
         "tunnel wall tile: indigo panels, a magenta and a cyan neon hoop across the tube, rows of warm lamps"},
        {"texture_envmap.raw", 64, 3, makeEnvHighlight,
         "candy highlight: a soft lilac glow with a white spot, black at the edges"},
        {"texture_vudurer.raw", 512, 3, makeWrapper,
         "candy wrapper: pink, cream and lemon spiral stripes; pleated pale blue-lilac ends with white creases"},
        {"credit_tibon.raw", 512, 3, makeCreditTibon,
         "credit: \"code\" over \"Tibon\" in warm white with a cyan rule and halo, on black, set for the left"},
        {"credit_famoq.raw", 512, 3, makeCreditFamoq,
         "credit: \"music\" over \"Famoq\" in warm white with a pink rule and halo, on black, set for the right"},
        {"credit_ruzel.raw", 512, 3, makeCreditRuzel,
         "credit: \"graphics\" over \"Ruzel\" in warm white with a gold rule and halo, on black, set for the right"},
        {"texture_borealis.raw", 256, 3, makeAurora,
         "aurora seen from below: green, teal and violet curtains fanning out from a bright point, stars"},
        {"tivali.raw", 512, 4, makeCharacter,
         "mascot with alpha: a ginger cat in a teal scarf, waving and holding a swirl lollipop, outlined and "
         "cel-shaded"},
        {"texture_greets_1.raw", 512, 3, makeGreet1,
         "greetings card \"Lantern Moths\": plum letters on amber to orange with lantern dots"},
        {"texture_greets_2.raw", 512, 3, makeGreet2,
         "greetings card \"Cobalt Otters\": white letters on sky to cobalt blue with wave strokes"},
        {"texture_greets_3.raw", 512, 3, makeGreet3,
         "greetings card \"Pixel Pudding\": cocoa letters on strawberry cream with pixel squares"},
        {"texture_greets_4.raw", 512, 3, makeGreet4,
         "greetings card \"Sofa Comets\": yellow letters on night violet with comet streaks"},
        {"texture_greets_5.raw", 512, 3, makeGreet5,
         "greetings card \"Tin Orchard\": dark teal letters on mint with round fruit"},
        {"texture_greets_6.raw", 512, 3, makeGreet6,
         "greetings card \"Velvet Gnu\": gold letters on red velvet with diamonds"},
        {"texture_fond_greets.raw", 512, 3, makeGreetBackground,
         "greetings background: warm violet glow with soft rays and coloured bokeh, dark edges"},
        {"texture_logo.raw", 512, 3, makeLogo,
         "closing logo: a candy-striped ringed planet over VROK and DEMOSYSTEM, \"thanks for watching\""},
    };
    // The reference stays good until the program's statics are destroyed, and the vector is const,
    // so its rows don't move.
    return list;
}

// Walks the rows from the top and stops at the first match, so a second row with the same name
// would not be reached. The whole name must agree, case and extension included: "loading" does not
// find "loading.raw".
const ImageAsset* findImageAsset(const std::string& name) {
    // Bound by reference because the address of the row is returned; a copy would die with the
    // loop.
    for (const ImageAsset& a : imageAssets()) {
        if (name == a.name) return &a;
    }
    // An unknown name gives null, which callers must test for. The icon also ends here, as
    // makeIcon has no row in the table.
    return nullptr;
}

}  // namespace content

/*
 * Records texture state and the screen quad into one display list, so calling it replays both.
 */
#include "scenes/QuadList.h"

#include "app/ScreenQuad.h"
#include "assets/ResourceLedger.h"
#include "assets/Multitexture.h"
#include "platform/GL.h"

std::uint32_t compileQuadList(Texture* texture, UnitOne unitOne, float half) {
    const std::uint32_t list = newDisplayList();
    glNewList(list, GL_COMPILE);
    if (unitOne != UnitOne::asFound) {
        glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
    }
    // Must follow the disable, which acts on the active unit: selected earlier, unit 0 would lose
    // its texturing instead.
    if (unitOne == UnitOne::offThenUnitZero) glActiveTextureARB(GL_TEXTURE0_ARB);
    if (texture != nullptr) texture->bindOnUnit(0);
    drawScreenQuad(half);
    glEndList();
    return list;
}

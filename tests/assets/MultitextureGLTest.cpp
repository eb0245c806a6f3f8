/*
 * With a live context, checks that the extension string names multitexture, that all four entry
 * points are filled in, and that selecting unit 1 through them changes GL's active unit.
 */
#include "assets/Multitexture.h"

#include "AssetTestSupport.h"

using namespace assettest;

namespace {

class MultitextureGL : public GLTest {};

TEST_F(MultitextureGL, HeadlessContextOffersTheExtensionAndItsEntryPoints) {
    EXPECT_TRUE(hasMultitextureExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))));
    EXPECT_NE(vrokMultiTexCoord1fARB, nullptr);
    EXPECT_NE(vrokMultiTexCoord2fARB, nullptr);
    EXPECT_NE(vrokActiveTextureARB, nullptr);
    EXPECT_NE(vrokClientActiveTextureARB, nullptr);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1_ARB);
    // The active unit is context state, so unit 0 is selected again.
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

}  // namespace

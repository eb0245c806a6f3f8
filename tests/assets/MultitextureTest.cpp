// The extension test and the entry points, and what the GL side does without
// any context: no texture name, no list name, no extension string.
#include "assets/Mesh.h"
#include "assets/Multitexture.h"
#include "assets/Texture.h"

#include "AssetTestSupport.h"
#include "tests/support/ParamName.h"

#include <cstring>

using namespace assettest;

namespace {

struct ExtensionRow {
    const char* name;
    const char* extensions;
    bool present;
};

// The longer, suffixed and prefixed names all contain the wanted name, so a plain substring search
// would wrongly accept them. The null row matters because glGetString returns null when no context
// is current.
const ExtensionRow kExtensionRows[] = {
    {"alone", "GL_ARB_multitexture", true},
    {"first", "GL_ARB_multitexture GL_EXT_abgr GL_EXT_bgra", true},
    {"last", "GL_EXT_abgr GL_EXT_bgra GL_ARB_multitexture", true},
    {"middle", "GL_EXT_abgr GL_ARB_multitexture GL_EXT_bgra", true},
    {"runs of spaces", "GL_EXT_abgr  GL_ARB_multitexture   GL_EXT_bgra ", true},
    {"tabs", "GL_EXT_abgr\tGL_ARB_multitexture\tGL_EXT_bgra", true},
    {"line breaks", "GL_EXT_abgr\nGL_ARB_multitexture\r\nGL_EXT_bgra", true},
    {"surrounded by white space", "\n\tGL_ARB_multitexture\n", true},
    {"longer name", "GL_ARB_multitextures GL_EXT_abgr", false},
    {"suffixed name", "GL_ARB_multitexture_extra", false},
    {"prefixed name", "XGL_ARB_multitexture", false},
    {"shorter name", "GL_ARB_multitextur", false},
    {"lower case", "gl_arb_multitexture", false},
    {"only longer names", "GL_ARB_multitexture2 GL_ARB_multitexture_x", false},
    {"empty", "", false},
    {"white space only", "   \t\n", false},
    {"null", nullptr, false},
};

class ExtensionTable : public ::testing::TestWithParam<ExtensionRow> {};

TEST_P(ExtensionTable, FindsTheWholeNameOnly) {
    EXPECT_EQ(hasMultitextureExtension(GetParam().extensions), GetParam().present);
}

INSTANTIATE_TEST_SUITE_P(Strings, ExtensionTable, ::testing::ValuesIn(kExtensionRows), NamedRow());

// A lookup that knows only the names listed in `gKnown`.
const char* gKnown = "";
// The names fakeLookup was asked for, in order, so that a test can check the sequence or that
// nothing was asked at all.
std::vector<std::string> gAsked;
// Only its address matters: it is the non-null answer that fakeLookup gives for a known name.
void stub(GLenum) {}

// Records the request before answering, so names that are not found are logged too. A name counts
// as known when it occurs anywhere in gKnown.
void* fakeLookup(const char* name) {
    gAsked.emplace_back(name);
    return std::strstr(gKnown, name) != nullptr ? reinterpret_cast<void*>(&stub) : nullptr;
}

class InitMultitexture : public ::testing::Test {
protected:
    // The entry points are globals that keep their values between tests. Without clearing them, a
    // pointer left by an earlier test could satisfy a check for non-null, or break one for null.
    // gKnown is not reset here, so a test that uses fakeLookup sets it itself.
    void SetUp() override {
        headless::reset();
        gAsked.clear();
        vrokMultiTexCoord1fARB = nullptr;
        vrokMultiTexCoord2fARB = nullptr;
        vrokActiveTextureARB = nullptr;
        vrokClientActiveTextureARB = nullptr;
    }
    // The count is asserted first because the record at index 0 exists only if a box was shown.
    // The last two checks require both pointers to be null even when the lookup did resolve one of
    // them.
    void expectMissingBox() {
        ASSERT_EQ(headless::messageBoxes().size(), 1u);
        const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.text, "Multitexture not Found");
        EXPECT_EQ(box.caption, "oups");
        EXPECT_EQ(box.type, MB_OK);
        EXPECT_EQ(vrokActiveTextureARB, nullptr);
        EXPECT_EQ(vrokMultiTexCoord2fARB, nullptr);
    }
};

TEST_F(InitMultitexture, ResolvesAllFourInOrder) {
    gKnown = "glMultiTexCoord1fARB glMultiTexCoord2fARB glActiveTextureARB glClientActiveTextureARB";
    ASSERT_TRUE(initMultitextureWith("GL_EXT_abgr GL_ARB_multitexture", fakeLookup));
    EXPECT_EQ(gAsked, (std::vector<std::string>{"glMultiTexCoord1fARB", "glMultiTexCoord2fARB", "glActiveTextureARB",
                                                "glClientActiveTextureARB"}));
    EXPECT_NE(vrokMultiTexCoord1fARB, nullptr);
    EXPECT_NE(vrokMultiTexCoord2fARB, nullptr);
    EXPECT_NE(vrokActiveTextureARB, nullptr);
    EXPECT_NE(vrokClientActiveTextureARB, nullptr);
    EXPECT_TRUE(headless::messageBoxes().empty());
}

TEST_F(InitMultitexture, MissingExtensionShowsTheBox) {
    gKnown = "glMultiTexCoord1fARB glMultiTexCoord2fARB glActiveTextureARB glClientActiveTextureARB";
    EXPECT_FALSE(initMultitextureWith("GL_ARB_multitexture_x", fakeLookup));
    // The names would all resolve here, but without the extension the lookup is not consulted.
    EXPECT_TRUE(gAsked.empty());
    expectMissingBox();
}

TEST_F(InitMultitexture, AnEntryPointTheShowCallsResolvingToNothingCountsAsMissing) {
    // The first list lacks glMultiTexCoord2fARB and the second glActiveTextureARB. The latter does
    // not occur inside glClientActiveTextureARB, where "Client" follows the "gl", so the substring
    // search in fakeLookup does not find it there.
    for (const char* known : {"glMultiTexCoord1fARB glActiveTextureARB glClientActiveTextureARB",
                              "glMultiTexCoord1fARB glMultiTexCoord2fARB glClientActiveTextureARB"}) {
        // Repeated by hand on each pass, because expectMissingBox wants exactly one recorded box
        // and the box from the previous pass would make it two.
        SetUp();
        gKnown = known;
        EXPECT_FALSE(initMultitextureWith("GL_ARB_multitexture", fakeLookup));
        expectMissingBox();
    }
}

TEST_F(InitMultitexture, WithoutAContextThereIsNoExtensionString) {
    // Goes through the real function instead of fakeLookup, and the missing string ends in the
    // same box as a missing extension.
    EXPECT_FALSE(initMultitexture());
    expectMissingBox();
}

// Both GL names stay 0 without a context, but only the mesh reports it: the upload comes first and
// shows no box, so the single recorded one belongs to the display list.
TEST(NoContext, UploadGivesNoNameAndMeshShowsTheListBox) {
    headless::reset();
    // Three bytes for each of 64 by 64 pixels.
    Bytes image(64 * 64 * 3, 1);
    Texture texture(image.data(), 64, 3, true);
    EXPECT_EQ(texture.upload(), 0u);
    EXPECT_EQ(texture.glName, 0u);
    const std::string text = "1 Mesh VCount 0 FCount 0 VList NList FList";
    Mesh mesh(text.data(), text.size());
    EXPECT_EQ(mesh.displayList, 0u);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].text, "Display List Couldn't be created");
    EXPECT_EQ(headless::messageBoxes()[0].caption, "oups");
    EXPECT_EQ(headless::messageBoxes()[0].owner, nullptr);
    EXPECT_EQ(headless::messageBoxes()[0].type, MB_OK);
    mesh.draw();  // list 0: nothing
}

}  // namespace

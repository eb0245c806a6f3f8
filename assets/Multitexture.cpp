/*
 * Finds the multitexture entry points and publishes them in global function pointers for drawing
 * code to call. initMultitexture must run with the rendering context current, before anything
 * calls through the pointers. The extension string and the lookup are parameters of the inner
 * function, so it can run without a context.
 */
#include "assets/Multitexture.h"

#include "platform/Win32.h"

#include <cstring>

// Written once by initMultitexture, for the one rendering context.
MultiTexCoord1fProc vrokMultiTexCoord1fARB = nullptr;
MultiTexCoord2fProc vrokMultiTexCoord2fARB = nullptr;
ActiveTextureProc vrokActiveTextureARB = nullptr;
ClientActiveTextureProc vrokClientActiveTextureARB = nullptr;

namespace {

constexpr char kExtension[] = "GL_ARB_multitexture";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void* lookupCurrentContext(const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); }

template <typename Proc>
Proc procFrom(void* address) {
    return reinterpret_cast<Proc>(address);
}

}  // namespace

// Compares whole words, since a plain substring search would also accept a longer name that merely
// begins with this one. A null list counts as lacking the extension.
bool hasMultitextureExtension(const char* extensions) {
    if (extensions == nullptr) return false;
    // sizeof counts the terminator; without it the name has 19 characters.
    constexpr std::size_t kLength = sizeof kExtension - 1;
    const char* p = extensions;
    while (*p != '\0') {
        while (*p != '\0' && isSpace(*p)) ++p;
        const char* start = p;
        while (*p != '\0' && !isSpace(*p)) ++p;
        if (static_cast<std::size_t>(p - start) == kLength && std::memcmp(start, kExtension, kLength) == 0) return true;
    }
    return false;
}

bool initMultitextureWith(const char* extensions, ProcLookup lookup) {
    // When the extension is absent, `lookup` is not called at all and every pointer stays null.
    bool found = hasMultitextureExtension(extensions);
    // Resolved in this order; stored only when the two the show calls exist.
    auto texCoord1 = found ? procFrom<MultiTexCoord1fProc>(lookup("glMultiTexCoord1fARB")) : nullptr;
    auto texCoord2 = found ? procFrom<MultiTexCoord2fProc>(lookup("glMultiTexCoord2fARB")) : nullptr;
    auto active = found ? procFrom<ActiveTextureProc>(lookup("glActiveTextureARB")) : nullptr;
    auto clientActive = found ? procFrom<ClientActiveTextureProc>(lookup("glClientActiveTextureARB")) : nullptr;
    if (texCoord2 == nullptr || active == nullptr) {
        MessageBoxA(nullptr, "Multitexture not Found", "oups", MB_OK);
        return false;
    }
    // Reached only with both required entry points, so a failure leaves the globals as they were.
    // The other two may still be null here.
    vrokMultiTexCoord1fARB = texCoord1;
    vrokMultiTexCoord2fARB = texCoord2;
    vrokActiveTextureARB = active;
    vrokClientActiveTextureARB = clientActive;
    return true;
}

bool initMultitexture() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return initMultitextureWith(extensions, lookupCurrentContext);
}

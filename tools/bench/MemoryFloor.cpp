/*
 * Creates a GL context, then goes through the show's requests in order and skips those that are
 * not images. Each image is extracted, checked and uploaded, and its block is kept until the
 * function returns, so blocks and textures are all held at once when the drawing starts.
 */
#include "tools/bench/MemoryFloor.h"

#include "assets/Archive.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "tools/bench/BareShow.h"

#include <vector>

bool runMemoryFloor(std::string& error) {
    const DemoWindow* window = new DemoWindow("memory floor", false, 0);
    if (window->quit != 0) {
        error = "no GL context for the memory floor";
        return false;
    }
    std::vector<Block> kept;
    std::vector<GLuint> textures;
    for (const char* name : showRequests()) {
        const ShowMember* member = findShowMember(name);
        if (member == nullptr || !member->isImage()) continue;
        Block block = extractAlone(kArchiveName, name);
        // uploadBare is given a pointer and no length, so the block has to pass this check before
        // its texels are read.
        if (!holdsImage(block, *member)) {
            error = std::string("cannot extract ") + name;
            return false;
        }
        textures.push_back(uploadBare(block.data.get(), *member));
        kept.push_back(std::move(block));
    }
    if (textures.size() != 35) {
        error = "the floor uploaded " + std::to_string(textures.size()) + " textures, not 35";
        return false;
    }
    // Whatever state the window set up: each quad covers the whole frame.
    glViewport(0, 0, window->width, window->height);
    // With both matrices at identity, corners from -1 to 1 land exactly on the edges of the
    // viewport.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    for (const GLuint texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(-1, 1);
        glEnd();
        // Waits until this quad is drawn, so each texture has been used before the next is bound.
        glFinish();
    }
    return true;
}

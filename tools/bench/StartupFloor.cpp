/*
 * Creates a GL context, checks the number of requests before any work is done, then extracts each
 * member in turn and uploads those that are images. Each block is freed at the end of its turn, so
 * no texels pile up.
 */
#include "tools/bench/StartupFloor.h"

#include "assets/Archive.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"
#include "tools/bench/BareShow.h"

#include <vector>

bool runStartupFloor(std::string& error) {
    // Never destroyed, as the show's own window is not before its first frame.
    const DemoWindow* window = new DemoWindow("start-up floor", false, 0);
    if (window->quit != 0) {
        error = "no GL context for the start-up floor";
        return false;
    }
    const std::vector<const char*> requests = showRequests();
    if (requests.size() != 49) {
        error = "the floor makes " + std::to_string(requests.size()) + " requests, not the show's 49";
        return false;
    }
    int uploads = 0;
    for (const char* name : requests) {
        const Block block = extractAlone(kArchiveName, name);
        const ShowMember* member = findShowMember(name);
        // Members that are not images are extracted too and must succeed, since they are part of
        // the work being measured.
        if (block.data == nullptr || member == nullptr) {
            error = std::string("cannot extract ") + name;
            return false;
        }
        if (member->isImage()) {
            if (!holdsImage(block, *member)) {
                error = std::string("too short for its image: ") + name;
                return false;
            }
            uploadBare(block.data.get(), *member);
            ++uploads;
        }
    }
    // GL may put uploads off; this waits until they are complete, so their cost falls inside the
    // run.
    glFinish();
    if (uploads != 35) {
        error = "the floor uploaded " + std::to_string(uploads) + " textures, not 35";
        return false;
    }
    return true;
}

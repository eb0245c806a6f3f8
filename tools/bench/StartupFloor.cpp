#include "tools/bench/StartupFloor.h"

#include "assets/Archive.h"
#include "assets/ShowMembers.h"
#include "display/DemoWindow.h"
#include "platform/GL.h"

#include <unarr.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// What the orbit's and the night's inits each load: their own set of planets.
const char* const kPlanetSet[] = {
    "palmier.w",
    "ville.w",
    "planete.w",
    "sky.w",
    "chat.w",
    "texture_palmier.raw",
    "texture_ville.raw",
    "texture_planete_p.raw",
    "texture_planete_v.raw",
    "texture_planete_c.raw",
    "texture_nuit.raw",
    "texture_chat.raw",
};

// The show's requests in the order its start-up makes them: the loading
// picture, then the inits of Title, Orbit, Tunnel, Night, Candy, Greetings
// and Logo.
std::vector<const char*> showRequests() {
    std::vector<const char*> requests = {"loading.raw", "texture_titre.raw", "texture_titre_glow.raw"};
    requests.insert(requests.end(), std::begin(kPlanetSet), std::end(kPlanetSet));
    requests.push_back("texte.raw");
    for (const char* name : {"tunnel.w", "vudurer.w", "texture_tunnel.raw", "texture_envmap.raw", "texture_vudurer.raw",
                             "credit_tibon.raw", "credit_famoq.raw", "credit_ruzel.raw"})
        requests.push_back(name);
    requests.insert(requests.end(), std::begin(kPlanetSet), std::end(kPlanetSet));
    for (const char* name :
         {"vudurer.w", "texture_vudurer.raw", "texture_borealis.raw", "tivali.raw", "brindolet.w",
          "texture_greets_1.raw", "texture_greets_2.raw", "texture_greets_3.raw", "texture_greets_4.raw",
          "texture_greets_5.raw", "texture_greets_6.raw", "texture_fond_greets.raw", "texture_logo.raw"})
        requests.push_back(name);
    return requests;
}

struct Block {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

// Left uninitialised before unpacking, as the show's own blocks are.
Block extractAlone(const char* archivePath, const char* name) {
    Block block;
    ar_stream* stream = ar_open_file(archivePath);
    ar_archive* archive = stream ? ar_open_rar_archive(stream) : nullptr;
    while (archive != nullptr && ar_parse_entry(archive)) {
        const char* entry = ar_entry_get_name(archive);
        if (entry == nullptr || std::strcmp(entry, name) != 0) continue;
        block.size = ar_entry_get_size(archive);
        block.data.reset(new std::uint8_t[block.size]);
        if (!ar_entry_uncompress(archive, block.data.get(), block.size)) block = {};
        break;
    }
    if (archive != nullptr) ar_close_archive(archive);
    if (stream != nullptr) ar_close(stream);
    return block;
}

void upload(const std::uint8_t* pixels, const ShowMember& member) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, member.components, member.edge, member.edge, 0,
                 member.components == 3 ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

double startupFloorMs(std::string& error) {
    static DemoWindow* window = new DemoWindow("start-up floor", false, 0);
    if (window->quit != 0) {
        error = "no GL context for the start-up floor";
        return -1;
    }
    const auto start = std::chrono::steady_clock::now();
    int uploads = 0;
    const std::vector<const char*> requests = showRequests();
    if (requests.size() != 49) {
        error = "the floor makes " + std::to_string(requests.size()) + " requests, not the show's 49";
        return -1;
    }
    for (const char* name : requests) {
        const Block block = extractAlone(kArchiveName, name);
        const ShowMember* member = findShowMember(name);
        if (block.data == nullptr || member == nullptr) {
            error = std::string("cannot extract ") + name;
            return -1;
        }
        if (member->isImage()) {
            upload(block.data.get(), *member);
            ++uploads;
        }
    }
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (uploads != 35) {
        error = "the floor uploaded " + std::to_string(uploads) + " textures, not 35";
        return -1;
    }
    return ms;
}

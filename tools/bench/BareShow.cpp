/*
 * Supplies the bare work that the show's figures are measured against: which members are
 * requested, how one is unpacked with libunarr and how its texels reach GL. Nothing is kept
 * between calls. Each extraction opens the archive afresh and walks it from the start, and each
 * upload makes a new texture.
 */
#include "tools/bench/BareShow.h"

#include <unarr.h>

#include <cstring>
#include <iterator>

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

// Far above the largest member of the show (a 512x512 image of 4 bytes a
// texel); an entry that claims more is not unpacked.
constexpr std::size_t kLargestMember = 16u << 20;

}  // namespace

// Repeats are kept, since each init loads its own copy: 3 + 12 + 1 + 8 + 12 + 13 = 49 entries,
// with the planet set in twice.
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

// Takes the first entry whose name matches exactly, case included. Failure to open, a missing name
// and a failed unpack all end as an empty block, and whatever was opened is still closed.
Block extractAlone(const char* archivePath, const char* name) {
    Block block;
    ar_stream* stream = ar_open_file(archivePath);
    ar_archive* archive = stream ? ar_open_rar_archive(stream) : nullptr;
    while (archive != nullptr && ar_parse_entry(archive)) {
        const char* entry = ar_entry_get_name(archive);
        if (entry == nullptr || std::strcmp(entry, name) != 0) continue;
        block.size = ar_entry_get_size(archive);
        // Checked before the allocation, because the size is only the entry's own claim.
        if (block.size > kLargestMember) {
            block = {};
            break;
        }
        block.data.reset(new std::uint8_t[block.size]);
        if (!ar_entry_uncompress(archive, block.data.get(), block.size)) block = {};
        break;
    }
    // The archive reads through the stream, so it is closed first.
    if (archive != nullptr) ar_close_archive(archive);
    if (stream != nullptr) ar_close(stream);
    return block;
}

// `texels` must hold edge * edge * components bytes, as GL reads that many without knowing the
// block's size; holdsImage tests this. The caller owns the returned name.
GLuint uploadBare(const std::uint8_t* texels, const ShowMember& member) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, member.components, member.edge, member.edge, 0,
                 member.components == 3 ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // GL's default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return name;
}

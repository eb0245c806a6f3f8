/*
 * Turns the wanted-member list and the composed song into bytes and writes the two show files.
 * buildMembers looks up a maker for each listed name and buildTune serialises the song once the
 * module check finds no fault. writeShowFiles runs both, and an empty result is the failure signal
 * at each step, with the reason left in `error`.
 */
#include "tools/content/Build.h"

#include "tools/content/drawing/Text.h"
#include "tools/content/images/Images.h"
#include "tools/content/meshes/Meshes.h"
#include "tools/content/tune/Song.h"
#include "tools/files/AtomicFile.h"
#include "tools/rar/RarWriter.h"
#include "tools/xm/XmWriter.h"

#include "assets/ShowMembers.h"

#include <cstdio>

namespace content {
std::vector<Member> buildMembers(std::string& error) {
    std::string missing;
    if (!fontsAvailable(missing)) {
        error = "cannot open font " + missing;
        return {};
    }
    std::vector<Member> members;
    for (const ShowMember& wanted : kShowMembers) {
        // Images are searched before meshes, so a name present in both tables yields the image.
        // Mesh members are stored as their text, byte for byte.
        if (const ImageAsset* image = findImageAsset(wanted.name)) {
            members.push_back({image->name, toRaw(image->make(), image->components)});
        } else if (const MeshAsset* mesh = findMeshAsset(wanted.name)) {
            const std::string text = mesh->make().toText();
            members.push_back({mesh->name, std::vector<std::uint8_t>(text.begin(), text.end())});
        } else {
            error = std::string("no maker for member ") + wanted.name;
            return {};
        }
    }
    return members;
}

std::vector<std::uint8_t> buildTune(std::string& error) {
    const xm::Module module = composeSong();
    const std::string fault = xm::checkModule(module);
    if (!fault.empty()) {
        error = "tune: " + fault;
        return {};
    }
    return xm::writeModule(module);
}

// The archive is written before the tune is built, so a faulty tune returns false with the new
// archive already in place.
bool writeShowFiles(const std::string& dir, std::string& error) {
    const std::vector<Member> members = buildMembers(error);
    if (members.empty()) return false;
    std::vector<rar::Member> archive;
    for (const Member& m : members) archive.push_back({m.name, m.data});
    const std::string rarPath = dir + "/ridazu.rar";
    if (!rar::writeArchiveFile(rarPath, archive, &error)) return false;
    const std::vector<std::uint8_t> tune = buildTune(error);
    if (tune.empty()) return false;
    return writeFileAtomically(dir + "/zavora.xm", tune.data(), tune.size(), &error);
}

}  // namespace content

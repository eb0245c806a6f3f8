#include "tools/inspector/ShowVerdicts.h"

#include "assets/Archive.h"
#include "assets/MeshText.h"
#include "assets/ShowMembers.h"
#include "tools/files/SafeFiles.h"

#include <zlib.h>

#include <cstdio>

namespace inspector {
namespace {

std::string hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

void addReason(std::string& note, const std::string& reason) {
    if (reason.empty()) return;
    note += (note.empty() ? "" : "; ") + reason;
}

// The CRC-32 of a stored member's bytes in the archive, or false when they
// cannot be read.
bool storedCrc(const InputFile& file, const rarfmt::FileHeader& member, std::uint32_t& crc) {
    constexpr std::size_t kPiece = 1u << 20;
    std::vector<unsigned char> piece(kPiece);
    uLong sum = crc32(0L, Z_NULL, 0);
    const std::uint64_t start = member.offset + member.headSize;
    for (std::uint64_t done = 0; done < member.packSize;) {
        const std::size_t count = member.packSize - done < kPiece ? static_cast<std::size_t>(member.packSize - done) : kPiece;
        if (!file.readAt(start + done, piece.data(), count)) return false;
        sum = crc32_z(sum, piece.data(), count);
        done += count;
    }
    crc = static_cast<std::uint32_t>(sum);
    return true;
}

// Why the header alone keeps the show from the member, or "".
std::string headerReason(const rarfmt::FileHeader& member) {
    if (member.isFolder()) return "folder";
    if (member.truncated) return "data runs past the end";
    if (const char* refusal = rarfmt::unpackRefusal(member)) return refusal;
    return "";
}

// Why the loader gave nothing for a member whose header it accepts.
std::string unpackReason(const InputFile& file, const rarfmt::FileHeader& member) {
    if (member.method != rarfmt::kMethodStored) return "does not unpack: damaged data or wrong crc32";
    std::string note;
    if (member.packSize != member.unpSize)
        note = "sizes disagree: stored " + std::to_string(member.packSize) + ", unpacked " +
               std::to_string(member.unpSize);
    std::uint32_t crc = 0;
    if (!storedCrc(file, member, crc))
        addReason(note, "cannot read its data");
    else if (crc != member.fileCrc)
        addReason(note, "crc32 wrong: the data's is " + hex8(crc));
    return note.empty() ? "does not unpack" : note;
}

// What a scene would find wrong with a member the loader gives it: an image
// too short, a mesh text the reader refuses. "" for other members.
std::string sceneReason(const std::string& stored, const ArchiveBlock& block) {
    for (const ShowMember& wanted : kShowMembers) {
        if (!memberNamesMatch(stored.c_str(), wanted.name)) continue;
        if (wanted.isImage()) {
            if (block.size >= wanted.bytesNeeded()) return "";
            return "short for the show: " + std::to_string(block.size) + " of " + std::to_string(wanted.bytesNeeded()) +
                   " bytes";
        }
        MeshText text;
        std::string problem;
        if (readMeshText(reinterpret_cast<const char*>(block.data.get()), block.size, text, problem)) return "";
        return "mesh text: " + problem;
    }
    return "";
}

}  // namespace

std::vector<std::string> showVerdicts(const std::string& archivePath, const InputFile& file,
                                      const rarfmt::Listing& listing) {
    const std::vector<rarfmt::FileHeader>& members = listing.members;
    std::vector<std::string> notes(members.size());
    // The show takes the first member of a name: later ones are never
    // asked for. The others are asked for by their stored names, in one walk.
    std::vector<std::string> names;
    std::vector<std::size_t> asked;  // the member of each name
    for (std::size_t i = 0; i < members.size(); ++i) {
        bool hidden = false;
        for (std::size_t earlier = 0; earlier < i && !hidden; ++earlier)
            hidden = !members[earlier].isFolder() &&
                     memberNamesMatch(members[earlier].name.c_str(), members[i].name.c_str());
        notes[i] = headerReason(members[i]);
        if (hidden) addReason(notes[i], "hidden by an earlier member of this name");
        if (!notes[i].empty()) continue;
        names.push_back(members[i].name);
        asked.push_back(i);
    }
    extractEachFromArchive(names, archivePath.c_str(), [&](std::size_t index, ArchiveBlock block, const std::string&) {
        const rarfmt::FileHeader& member = members[asked[index]];
        notes[asked[index]] = block.data == nullptr ? unpackReason(file, member) : sceneReason(member.name, block);
    });
    return notes;
}

}  // namespace inspector

// Changing the show's content in place: one member of an archive replaced
// (the rest kept byte for byte), and a screenshot turned into a PNG.
#include "tools/inspector/Inspector.h"

#include "assets/Archive.h"
#include "assets/RarFormat.h"
#include "assets/ShowMembers.h"
#include "app/cli/Numbers.h"
#include "tools/files/AtomicFile.h"
#include "tools/files/PngFile.h"
#include "tools/files/SafeFiles.h"

#include <cmath>
#include <cstring>

namespace inspector {
namespace {

// Far above the show's archive (about 25 MB); the whole of it is held.
constexpr std::uint64_t kMaxArchiveBytes = 512ull << 20;
// A member's new bytes: a stored member's size is 32 bits.
constexpr std::uint64_t kMaxMemberBytes = 256ull << 20;
// The largest screenshot: a window of at most kMaxShotSide a side.
constexpr int kMaxShotSide = 16384;

void putU32(unsigned char* at, std::uint64_t value) {
    for (int b = 0; b < 4; ++b) at[b] = static_cast<unsigned char>(value >> (8 * b));
}

std::uint16_t u16At(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

// The edge and texel size of the raw image `member` holds: the member
// table's for the show's images, else the one square that its size makes
// (e * e * 3 and f * f * 4 are never equal). False when it is no raw image.
bool rawShape(const rarfmt::FileHeader& member, int& edge, int& components) {
    for (const ShowMember& known : kShowMembers)
        if (known.isImage() && memberNamesMatch(member.name.c_str(), known.name)) {
            edge = known.edge;
            components = known.components;
            return true;
        }
    const std::string& name = member.name;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".raw") != 0) return false;
    for (const int c : {3, 4}) {
        if (member.unpSize == 0 || member.unpSize % c != 0) continue;
        const auto side = static_cast<std::uint64_t>(std::llround(std::sqrt(static_cast<double>(member.unpSize / c))));
        if (side * side * static_cast<std::uint64_t>(c) == member.unpSize && side <= kMaxRawEdge) {
            edge = static_cast<int>(side);
            components = c;
            return true;
        }
    }
    return false;
}

// The member's new bytes from FILE: a PNG for a raw image becomes texels of
// its shape; anything else is taken as it is.
bool newBytes(const rarfmt::FileHeader& member, const std::string& path, std::vector<unsigned char>& data,
              std::string& error) {
    if (!readBoundedFile(path, kMaxMemberBytes, data, error)) return false;
    int edge = 0, components = 0;
    if (!rawShape(member, edge, components)) return true;
    if (!isPng(data.data(), data.size())) {
        const std::uint64_t needed = static_cast<std::uint64_t>(edge) * edge * components;
        if (data.size() >= needed) return true;
        error = path + " holds " + std::to_string(data.size()) + " bytes; " + member.name + " needs " +
                std::to_string(needed) + " (" + std::to_string(edge) + " x " + std::to_string(edge) + " x " +
                std::to_string(components) + ")";
        return false;
    }
    RawImage image;
    if (!decodePng(data.data(), data.size(), image, error, components)) {
        error = "cannot decode " + path + ": " + error;
        return false;
    }
    if (image.edge != edge) {
        error = path + " is " + std::to_string(image.edge) + " a side; " + member.name + " is " + std::to_string(edge);
        return false;
    }
    data = std::move(image.pixels);
    return true;
}

// Why the member, or the archive it is in, cannot be rewritten; "" when it can.
std::string cannotRewrite(const rarfmt::Listing& listing, std::size_t index) {
    if (listing.archiveFlags & (rarfmt::kArchiveVolume | rarfmt::kArchiveHeadersEnciphered))
        return "a volume or enciphered archive";
    const rarfmt::FileHeader& member = listing.members[index];
    if (member.flags & rarfmt::kFileEnciphered) return "the member is enciphered";
    if (member.flags & (rarfmt::kFileSplitBefore | rarfmt::kFileSplitAfter)) return "the member is split across volumes";
    // In a solid archive a compressed member depends on the ones before it.
    if (listing.archiveFlags & rarfmt::kArchiveSolid)
        for (std::size_t later = index + 1; later < listing.members.size(); ++later)
            if (listing.members[later].method != rarfmt::kMethodStored && !listing.members[later].isFolder())
                return "a solid archive whose later members need this one unchanged";
    return "";
}

// The member's header for `data`, stored: its sizes, CRC-32, method and
// version, the solid flag dropped; the name and the rest kept. The header
// CRC covers what the old one covered (RAR 2 comments lie outside it).
std::vector<unsigned char> storedHeader(const unsigned char* old, const rarfmt::FileHeader& member,
                                        const std::vector<unsigned char>& data) {
    std::vector<unsigned char> header(old, old + member.headSize);
    const std::uint16_t flags = static_cast<std::uint16_t>(member.flags & ~rarfmt::kFileSolid);
    header[3] = static_cast<unsigned char>(flags);
    header[4] = static_cast<unsigned char>(flags >> 8);
    putU32(&header[7], data.size());
    putU32(&header[11], data.size());
    putU32(&header[16], rarfmt::crc32Of(data.data(), data.size()));
    if (member.method != rarfmt::kMethodStored) header[24] = 20;
    header[25] = rarfmt::kMethodStored;
    if (flags & rarfmt::kFileLarge) {
        putU32(&header[32], 0);
        putU32(&header[36], 0);
    }
    const std::size_t nameEnd =
        rarfmt::kFileHeaderFixedSize + ((flags & rarfmt::kFileLarge) ? 8 : 0) + u16At(&header[26]);
    const bool whole = rarfmt::headerCrc(old, member.headSize) == member.headCrc;
    const std::uint16_t crc = rarfmt::headerCrc(header.data(), whole ? header.size() : nameEnd);
    header[0] = static_cast<unsigned char>(crc);
    header[1] = static_cast<unsigned char>(crc >> 8);
    return header;
}

}  // namespace

int replaceMember(const Args& args, std::ostream& out, std::ostream& err) {
    const std::string& archivePath = args[0];
    const std::string& name = args[1];
    std::vector<unsigned char> archive;
    std::string error;
    if (!readBoundedFile(archivePath, kMaxArchiveBytes, archive, error)) return fail(err, error);
    const rarfmt::Listing listing = rarfmt::listArchive(archive.data(), archive.size());
    if (!listing.problem.empty())
        return fail(err, archivePath + ": damaged (" + listing.problem + "), not rewritten");
    std::size_t index = listing.members.size();
    for (std::size_t i = 0; i < listing.members.size() && index == listing.members.size(); ++i)
        if (!listing.members[i].isFolder() && memberNamesMatch(listing.members[i].name.c_str(), name.c_str())) index = i;
    if (index == listing.members.size()) return fail(err, name + ": no such member in " + archivePath);
    const std::string why = cannotRewrite(listing, index);
    if (!why.empty()) return fail(err, archivePath + ": cannot replace " + name + ": " + why);

    const rarfmt::FileHeader& member = listing.members[index];
    std::vector<unsigned char> data;
    if (!newBytes(member, args[2], data, error)) return fail(err, error);
    // Everything before the member and after its data stays as it was.
    const std::size_t start = member.offset, end = member.offset + member.headSize + member.packSize;
    std::vector<unsigned char> rewritten(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(start));
    const std::vector<unsigned char> header = storedHeader(&archive[start], member, data);
    rewritten.insert(rewritten.end(), header.begin(), header.end());
    rewritten.insert(rewritten.end(), data.begin(), data.end());
    rewritten.insert(rewritten.end(), archive.begin() + static_cast<std::ptrdiff_t>(end), archive.end());
    if (!writeWholeFile(archivePath, rewritten.data(), rewritten.size(), error)) return fail(err, error);
    out << name << " " << data.size() << " (was " << member.unpSize << ")\n";
    return 0;
}

int shotToPng(const Args& args, std::ostream&, std::ostream& err) {
    int width = 0, height = 0;
    if (!cli::parseNumber(args[1], 1, kMaxShotSide, width))
        return usageError(err, "WIDTH must be 1 to " + std::to_string(kMaxShotSide) + ": " + args[1]);
    if (!cli::parseNumber(args[2], 1, kMaxShotSide, height))
        return usageError(err, "HEIGHT must be 1 to " + std::to_string(kMaxShotSide) + ": " + args[2]);
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * height * 3;
    std::vector<unsigned char> shot;
    std::string error;
    if (!outputIsNoInput(args[3], {args[0]}, error) || !readBoundedFile(args[0], bytes, shot, error))
        return fail(err, error);
    if (shot.size() != bytes)
        return fail(err, args[0] + " holds " + std::to_string(shot.size()) + " bytes; " + args[1] + "x" + args[2] +
                             " RGB is " + std::to_string(bytes));
    // The screenshot's first row is the bottom one.
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> topDown(shot.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(y) * stride],
                    &shot[static_cast<std::size_t>(height - 1 - y) * stride], stride);
    if (!writePngFile(args[3], width, height, 3, topDown.data(), &error)) return fail(err, error);
    return 0;
}

}  // namespace inspector

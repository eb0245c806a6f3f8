/*
 * Walks the archive's listing in order and passes the bytes of requested members to the
 * MemberRequests object that holds the waiting names. A header is claimed by name before its data
 * is read, so a later failure belongs to that member and reaches the requests as an empty block.
 * The single-member call runs the same walk, so both entry points follow the same rules.
 */
#include "assets/StoredMemberReader.h"

#include <cctype>
#include <new>

namespace {

// Both slashes fold to '_' and case is dropped, so "Data\Sky.w", "data/sky.w" and "data_sky.w" all
// compare equal.
char nameKey(char c) {
    if (c == '/' || c == '\\') return '_';
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The two sizes must agree because readStored takes unpSize bytes straight from the packed data.
bool storedAndWhole(const rarfmt::FileHeader& header) {
    return !header.truncated && !header.isFolder() && rarfmt::unpackRefusal(header) == nullptr &&
           header.method == rarfmt::kMethodStored && header.packSize == header.unpSize;
}

// The member's bytes when it is stored whole and they match its CRC-32.
ArchiveBlock readStored(const rarfmt::BlockSource& source, const rarfmt::FileHeader& header) {
    if (!storedAndWhole(header)) return {};
    const auto size = static_cast<std::uint32_t>(header.unpSize);
    // The bytes lie inside the archive (the walk checked), so the block
    // is never larger than the file.
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[size == 0 ? 1 : size]);
    // An empty member skips the read but still has its CRC compared.
    if (data == nullptr || (size > 0 && !source(header.offset + header.headSize, data.get(), size))) return {};
    if (rarfmt::crc32Of(data.get(), size) != header.fileCrc) return {};
    return ArchiveBlock{std::move(data), size, {}};
}

}  // namespace

bool memberNamesMatch(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (nameKey(*a) != nameKey(*b)) return false;
    }
    // True only if both names ended together: "sky.w" against "sky.wx" stops at '\0' against 'x'.
    return *a == *b;
}

void extractStoredMembers(const rarfmt::BlockSource& source, std::uint64_t length, const char* label,
                          MemberRequests& requests) {
    const rarfmt::Listing listing = rarfmt::listArchive(source, length);
    for (const rarfmt::FileHeader& header : listing.members) {
        if (!requests.waiting()) return;
        const std::vector<std::size_t> claimed = requests.claim(header.name);
        if (claimed.empty()) continue;
        // Found: from here on a failure is this member's own.
        ArchiveBlock block = readStored(source, header);
        requests.give(claimed, std::move(block), header.name);
    }
    // After a walk without a problem the names left are simply absent, so they are given up with
    // an empty label.
    if (listing.problem.empty()) return requests.giveUpRest("");
    requests.giveUpRest(listing.problemMember.empty() ? label : listing.problemMember);
}

ArchiveBlock extractStoredMember(const rarfmt::BlockSource& source, std::uint64_t length, const char* name,
                                 const char* label, std::string* storedName) {
    return takeOneMember(
        name, [&](MemberRequests& requests) { extractStoredMembers(source, length, label, requests); }, storedName);
}

// The archive entry points of the Windows and browser builds, where libunarr
// is not built (Linux's are in ArchiveUnarr.cpp): members are read by our own
// reader (StoredMemberReader.h), stored members only. The archive is read as
// a data file: only a regular file, never a console, NUL or a pipe.
#include "assets/Archive.h"
#include "assets/StoredMemberReader.h"
#include "platform/DataFile.h"

namespace {

// One opening of the archive file for all `requests`.
void extractFromFile(const char* archivePath, MemberRequests& requests) {
    DataFile file;
    if (archivePath == nullptr || !file.open(archivePath)) return requests.giveUpRest(archivePath ? archivePath : "");
    extractStoredMembers(
        [&file](std::uint64_t offset, std::uint8_t* out, std::size_t count) { return file.readAt(offset, out, count); },
        file.size(), archivePath, requests);
}

}  // namespace

ArchiveBlock loadFromArchive(const char* name, const char* archivePath) {
    return extractFromArchive(name, archivePath, nullptr);
}

ArchiveBlock extractFromArchive(const char* name, const char* archivePath, std::string* storedName) {
    if (archivePath == nullptr) return {};
    return takeOneMember(
        name, [archivePath](MemberRequests& requests) { extractFromFile(archivePath, requests); }, storedName);
}

void extractEachFromArchive(const std::vector<std::string>& names, const char* archivePath,
                            const ArchiveMemberTaker& take) {
    MemberRequests requests(names, take);
    if (!requests.waiting()) return;
    if (archivePath == nullptr) return requests.giveUpRest("");
    extractFromFile(archivePath, requests);
}

ArchiveBlock loadFromArchiveMemory(const char* name, const std::uint8_t* archive, std::size_t length) {
    if (archive == nullptr) return {};
    return extractStoredMember(rarfmt::memorySource(archive, length), length, name, "archive", nullptr);
}

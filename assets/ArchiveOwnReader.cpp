// The archive reader of the Windows and browser builds, where libunarr is
// not built (Linux's is ArchiveUnarr.cpp): members are read by our own
// reader (StoredMemberReader.h), stored members only. The archive is read as
// a data file: only a regular file, never a console, NUL or a pipe.
#include "assets/Archive.h"
#include "assets/StoredMemberReader.h"
#include "platform/DataFile.h"

// One opening of the archive file for all `requests`.
void walkArchiveFile(const char* archivePath, MemberRequests& requests) {
    DataFile file;
    if (archivePath == nullptr || !file.open(archivePath)) return requests.giveUpRest(archivePath ? archivePath : "");
    extractStoredMembers(
        [&file](std::uint64_t offset, std::uint8_t* out, std::size_t count) { return file.readAt(offset, out, count); },
        file.size(), archivePath, requests);
}

ArchiveBlock loadFromArchiveMemory(const char* name, const std::uint8_t* archive, std::size_t length) {
    if (archive == nullptr) return {};
    return extractStoredMember(rarfmt::memorySource(archive, length), length, name, "archive", nullptr);
}

// Archive.h's entry points for an archive file, the same for both readers:
// each request is one walk of the file (walkArchiveFile, MemberRequests.h).
#include "assets/Archive.h"
#include "assets/MemberRequests.h"

ArchiveBlock loadFromArchive(const char* name, const char* archivePath) {
    return extractFromArchive(name, archivePath, nullptr);
}

ArchiveBlock extractFromArchive(const char* name, const char* archivePath, std::string* storedName) {
    if (archivePath == nullptr) return {};
    return takeOneMember(
        name, [archivePath](MemberRequests& requests) { walkArchiveFile(archivePath, requests); }, storedName);
}

void extractEachFromArchive(const std::vector<std::string>& names, const char* archivePath,
                            const ArchiveMemberTaker& take) {
    MemberRequests requests(names, take);
    if (!requests.waiting()) return;
    if (archivePath == nullptr) return requests.giveUpRest("");
    walkArchiveFile(archivePath, requests);
}

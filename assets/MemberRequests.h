// The names that one walk of an archive is asked for, and what each gets.
// Both archive readers walk the members once in archive order and hand each
// name the first member whose stored name matches it; a name asked twice,
// or two names of one member, get equal blocks of their own.
#pragma once

#include "assets/Archive.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class MemberRequests {
public:
    MemberRequests(const std::vector<std::string>& names, const ArchiveMemberTaker& take);

    // True while some name has not been given anything.
    bool waiting() const { return waiting_ > 0; }
    // The waiting names that the stored name `stored` matches, as the
    // archive walk decodes it; they wait no longer.
    std::vector<std::size_t> claim(const std::string& stored);
    // Gives `block` to each of `indices`, with the member's stored name
    // written with '/' between folder and file (empty when there is no block).
    void give(const std::vector<std::size_t>& indices, ArchiveBlock block, const std::string& storedName);
    // Gives every waiting name no block, naming `damaged` (empty: the name
    // itself is missing).
    void giveUpRest(const std::string& damaged);

private:
    const std::vector<std::string>& names_;
    const ArchiveMemberTaker& take_;
    std::vector<bool> given_;
    std::size_t waiting_;
};

// A walk for the one member `name`: the block `walk` gives it (empty when
// none, or when `name` is null), its stored name into `storedName` when
// given and there is a block.
[[nodiscard]] ArchiveBlock takeOneMember(const char* name, const std::function<void(MemberRequests&)>& walk,
                                         std::string* storedName);

// One opening of the archive file at `archivePath` (null: none) and one walk
// of it for `requests`, by the reader the build links: ArchiveUnarr.cpp on
// Linux, ArchiveOwnReader.cpp on Windows and in browsers. Archive.h's file
// entry points (ArchiveEntryPoints.cpp) are made of it.
void walkArchiveFile(const char* archivePath, MemberRequests& requests);

// The names that one walk of an archive is asked for, and what each gets.
// Both archive readers walk the members once in archive order and hand each
// name the first member whose stored name matches it; a name asked twice,
// or two names of one member, get equal blocks of their own.
#pragma once

#include "assets/Archive.h"

#include <cstddef>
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

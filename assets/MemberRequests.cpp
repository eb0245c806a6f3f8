/*
 * Tracks which asked names still wait during an archive walk and hands out the results. For each
 * member the walk calls claim(), passes the returned indices to give(), and ends with giveUpRest()
 * for the names left over. Claiming already ends the wait, so a claimed index that is not passed
 * to give() would never reach the taker.
 */
#include "assets/MemberRequests.h"

#include <cstring>
#include <new>

MemberRequests::MemberRequests(const std::vector<std::string>& names, const ArchiveMemberTaker& take)
    : names_(names), take_(take), given_(names.size(), false), waiting_(names.size()) {}

std::vector<std::size_t> MemberRequests::claim(const std::string& stored) {
    std::vector<std::size_t> claimed;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (given_[i]) continue;
        const char* name = names_[i].c_str();
        if (memberNamesMatch(stored.c_str(), name)) {
            // Marked here so that a later member of the same name cannot claim it again. Asking
            // for "a" and "A" and meeting "a" returns {0, 1} and takes waiting_ from 2 to 0.
            given_[i] = true;
            --waiting_;
            claimed.push_back(i);
        }
    }
    return claimed;
}

void MemberRequests::give(const std::vector<std::size_t>& indices, ArchiveBlock block, const std::string& stored) {
    std::string storedName;
    if (block.data != nullptr) {
        storedName = stored;
        for (char& c : storedName) c = c == '\\' ? '/' : c;
    }
    for (std::size_t n = 0; n < indices.size(); ++n) {
        // The original block moves to the last index, since moving it earlier would leave nothing
        // to copy: with three indices, two get copies and the third the original.
        if (n + 1 == indices.size() || block.data == nullptr) {
            ArchiveBlock own = n + 1 == indices.size() ? std::move(block) : ArchiveBlock{};
            take_(indices[n], std::move(own), storedName);
            continue;
        }
        // Every name but the last gets a copy; one that cannot be had is no block.
        ArchiveBlock copy;
        // At least one byte is allocated, as null data means failure and an empty member is a
        // success.
        copy.data.reset(new (std::nothrow) std::uint8_t[block.size == 0 ? 1 : block.size]);
        if (copy.data != nullptr) {
            if (block.size > 0) std::memcpy(copy.data.get(), block.data.get(), block.size);
            copy.size = block.size;
        }
        take_(indices[n], std::move(copy), storedName);
    }
}

void MemberRequests::giveUpRest(const std::string& damaged) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (given_[i]) continue;
        given_[i] = true;
        ArchiveBlock none;
        none.damaged = damaged;
        take_(i, std::move(none), std::string());
    }
    waiting_ = 0;
}

ArchiveBlock takeOneMember(const char* name, const std::function<void(MemberRequests&)>& walk,
                           std::string* storedName) {
    if (name == nullptr) return {};
    const std::vector<std::string> names{name};
    ArchiveBlock result;
    const ArchiveMemberTaker take = [&](std::size_t, ArchiveBlock block, const std::string& stored) {
        result = std::move(block);
        // On failure the caller's string keeps its old value.
        if (storedName != nullptr && result.data != nullptr) *storedName = stored;
    };
    // `requests` holds references to `names` and `take`, so both are locals that outlive it.
    MemberRequests requests(names, take);
    walk(requests);
    return result;
}

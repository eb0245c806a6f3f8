// The archive reader of the Linux build: libunarr unpacks the members, our
// own walk of the block headers (RarFormat.h) finds them. The archive is read
// as a data file: only a regular file, never a device or a pipe.
#include "assets/Archive.h"

#include "assets/MemberRequests.h"
#include "assets/RarFormat.h"
#include "platform/DataFile.h"

#include <unarr.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The unpacking library reports damaged data on the C stream `stderr`. The
// show's output stays clean: while one request runs, that stream points at
// the null device. The file descriptor itself is left alone.
class QuietLibrary {
public:
    QuietLibrary() : saved_(stderr) {
        static std::FILE* sink = std::fopen("/dev/null", "w");
        if (sink != nullptr) stderr = sink;
    }
    ~QuietLibrary() { stderr = saved_; }
    QuietLibrary(const QuietLibrary&) = delete;
    QuietLibrary& operator=(const QuietLibrary&) = delete;

private:
    std::FILE* saved_;
};

// The library's stream of the archive, closed with it.
struct LibraryStream {
    ar_stream* stream = nullptr;
    LibraryStream() = default;
    LibraryStream(const LibraryStream&) = delete;
    LibraryStream& operator=(const LibraryStream&) = delete;
    ~LibraryStream() {
        if (stream != nullptr) ar_close(stream);
    }
};

// A failure that names what stood in the way: the damaged member where the
// walk stopped, or the archive itself.
std::string blockedBy(const rarfmt::Listing& listing, const char* archiveLabel) {
    return listing.problemMember.empty() ? archiveLabel : listing.problemMember;
}

// Unpacks exactly `size` bytes. The block grows with what actually comes
// out, so a damaged header that claims gigabytes costs no more memory than
// the data really yields; a member of the show ends with one block of its size.
ArchiveBlock unpackCurrent(ar_archive* archive, std::uint32_t size) {
    constexpr std::uint32_t kFirstPiece = 1u << 20;
    std::uint32_t capacity = size < kFirstPiece ? size : kFirstPiece;
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[capacity]);
    std::uint32_t done = 0;
    while (data != nullptr) {
        if (!ar_entry_uncompress(archive, data.get() + done, capacity - done)) return {};
        done = capacity;
        if (done == size) return ArchiveBlock{std::move(data), size, {}};
        std::uint32_t grown = capacity > size / 2 ? size : capacity * 2;
        std::unique_ptr<std::uint8_t[]> larger(new (std::nothrow) std::uint8_t[grown]);
        if (larger != nullptr) std::memcpy(larger.get(), data.get(), done);
        data = std::move(larger);
        capacity = grown;
    }
    return {};
}

// The members are first walked by their headers alone (`listing`), with
// the same rules as the inspector's listing: a member is only taken from
// before the first damaged block, and when a name is not found before it,
// the damaged member (or the archive) is what the failure names. The library
// then walks `data` beside the listing and unpacks the members asked for.
void extractMembers(ar_stream* data, const rarfmt::Listing& listing, const char* archiveLabel,
                    MemberRequests& requests) {
    if (listing.members.empty())
        return requests.giveUpRest(listing.problem.empty() ? "" : blockedBy(listing, archiveLabel));
    QuietLibrary quiet;
    ar_archive* archive = data != nullptr ? ar_open_rar_archive(data) : nullptr;
    if (archive == nullptr) return requests.giveUpRest(archiveLabel);
    std::size_t next = 0;  // the listed member the library's walk should meet next
    while (requests.waiting() && next < listing.members.size() && ar_parse_entry(archive)) {
        // The library passes over some members (folders) that the headers list.
        const auto offset = static_cast<std::uint64_t>(ar_entry_get_offset(archive));
        while (next < listing.members.size() && listing.members[next].offset < offset) ++next;
        if (next == listing.members.size() || listing.members[next].offset != offset) break;
        const rarfmt::FileHeader& header = listing.members[next];
        ++next;
        // A member is known by its name as the walk decodes it, as in our
        // own reader, never by the library's reading: that one differs where
        // a name is not well formed, and for some that are (a copied run of
        // bytes from 0x80 up loses their high bit, a surrogate pair becomes
        // two replacement characters, the control characters become the code
        // page's pictures), so the two readers would take different members.
        const std::vector<std::size_t> claimed = requests.claim(header.name);
        if (claimed.empty()) continue;
        ArchiveBlock block;
        if (!header.truncated && rarfmt::unpackRefusal(header) == nullptr &&
            ar_entry_get_size(archive) == header.unpSize) {
            // The library checks the unpacked bytes against the header's
            // CRC-32 itself and fails the last piece on a mismatch.
            block = unpackCurrent(archive, static_cast<std::uint32_t>(header.unpSize));
        }
        requests.give(claimed, std::move(block), header.name);
    }
    ar_close_archive(archive);
    if (!requests.waiting()) return;
    // The library could not walk on where the headers looked sound.
    if (next < listing.members.size()) return requests.giveUpRest(listing.members[next].name);
    requests.giveUpRest(listing.problem.empty() ? "" : blockedBy(listing, archiveLabel));
}

// Where the system cannot open a descriptor's file by its /proc name, an
// archive up to this size is read into memory for the library instead.
constexpr std::uint64_t kMaxArchiveInMemory = 256ull * 1024 * 1024;

}  // namespace

// One opening of the archive file for all `requests`. The headers are read
// through our own descriptor; the library is handed a stream opened on that
// same descriptor's file, so it reads the very regular file that was checked
// (never a path that may since name something else).
void walkArchiveFile(const char* archivePath, MemberRequests& requests) {
    DataFile file;
    if (archivePath == nullptr || !file.open(archivePath)) return requests.giveUpRest(archivePath ? archivePath : "");
    const rarfmt::Listing listing = rarfmt::listArchive(
        [&file](std::uint64_t offset, std::uint8_t* out, std::size_t count) { return file.readAt(offset, out, count); },
        file.size());
    std::vector<std::uint8_t> copy;  // outlives the stream over it
    LibraryStream data;
    if (!listing.members.empty()) {
        data.stream = ar_open_file(("/proc/self/fd/" + std::to_string(file.descriptor())).c_str());
        if (data.stream == nullptr && file.size() <= kMaxArchiveInMemory) {
            copy.resize(static_cast<std::size_t>(file.size()));
            if (file.readAt(0, copy.data(), copy.size())) data.stream = ar_open_memory(copy.data(), copy.size());
        }
    }
    extractMembers(data.stream, listing, archivePath, requests);
}

ArchiveBlock loadFromArchiveMemory(const char* name, const std::uint8_t* archive, std::size_t length) {
    if (archive == nullptr) return {};
    return takeOneMember(
        name,
        [archive, length](MemberRequests& requests) {
            const rarfmt::Listing listing = rarfmt::listArchive(archive, length);
            LibraryStream data;
            data.stream = ar_open_memory(archive, length);
            extractMembers(data.stream, listing, "archive", requests);
        },
        nullptr);
}

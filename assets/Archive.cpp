#include "assets/Archive.h"

#include "assets/RarFormat.h"

#include <unarr.h>

#include <cstdio>
#include <cstring>
#include <new>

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

// Both streams read the same bytes: `data` is handed to the library, which
// moves through it as it parses; `headers` is ours for reading member headers.
struct Streams {
    ar_stream* data = nullptr;
    ar_stream* headers = nullptr;
    ~Streams() {
        if (data != nullptr) ar_close(data);
        if (headers != nullptr) ar_close(headers);
    }
};

// The member headers of the archive, read through `stream` up to the end or
// to the first damaged block.
rarfmt::Listing walkHeaders(ar_stream* stream) {
    if (!ar_seek(stream, 0, SEEK_END)) return rarfmt::listArchive(nullptr, 0);
    const off64_t length = ar_tell(stream);
    return rarfmt::listArchive(
        [stream](std::uint64_t offset, std::uint8_t* out, std::size_t count) {
            return ar_seek(stream, static_cast<off64_t>(offset), SEEK_SET) && ar_read(stream, out, count) == count;
        },
        length < 0 ? 0 : static_cast<std::uint64_t>(length));
}

// A failure that names what stood in the way: the damaged member where the
// walk stopped, or the archive itself.
ArchiveBlock blockedBy(const rarfmt::Listing& listing, const char* archiveLabel) {
    ArchiveBlock none;
    none.damaged = listing.problemMember.empty() ? archiveLabel : listing.problemMember;
    return none;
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

// The members are first walked by their headers alone, with the same rules
// as the inspector's listing: a member is only taken from before the first
// damaged block, and when the name is not found before it, the damaged
// member (or the archive) is what the failure names.
ArchiveBlock extractMember(Streams& streams, const char* name, const char* archiveLabel, std::string* storedName) {
    if (name == nullptr) return {};
    if (streams.data == nullptr || streams.headers == nullptr) {
        ArchiveBlock none;
        none.damaged = archiveLabel;
        return none;
    }
    const rarfmt::Listing listing = walkHeaders(streams.headers);
    if (listing.members.empty()) return listing.problem.empty() ? ArchiveBlock{} : blockedBy(listing, archiveLabel);
    QuietLibrary quiet;
    ar_archive* archive = ar_open_rar_archive(streams.data);
    if (archive == nullptr) return blockedBy({}, archiveLabel);
    ArchiveBlock result;
    std::size_t next = 0;  // the listed member the library's walk should meet next
    bool found = false;
    while (next < listing.members.size() && ar_parse_entry(archive)) {
        // The library passes over some members (folders) that the headers list.
        const auto offset = static_cast<std::uint64_t>(ar_entry_get_offset(archive));
        while (next < listing.members.size() && listing.members[next].offset < offset) ++next;
        if (next == listing.members.size() || listing.members[next].offset != offset) break;
        const rarfmt::FileHeader& header = listing.members[next];
        ++next;
        // Copied at once: unpacking a solid member re-parses earlier entries,
        // which frees the library's name.
        const char* nameNow = ar_entry_get_name(archive);
        const std::string unpackedName = nameNow != nullptr ? nameNow : "";
        if (!memberNamesMatch(header.name.c_str(), name) && !memberNamesMatch(unpackedName.c_str(), name)) continue;
        found = true;
        if (!header.truncated && rarfmt::unpackRefusal(header) == nullptr &&
            ar_entry_get_size(archive) == header.unpSize) {
            // The library checks the unpacked bytes against the header's
            // CRC-32 itself and fails the last piece on a mismatch.
            ArchiveBlock block = unpackCurrent(archive, static_cast<std::uint32_t>(header.unpSize));
            if (block.data != nullptr) {
                result = std::move(block);
                if (storedName != nullptr) *storedName = unpackedName.empty() ? header.name : unpackedName;
            }
        }
        break;
    }
    ar_close_archive(archive);
    if (found) return result;
    if (next < listing.members.size()) {
        // The library could not walk on where the headers looked sound.
        ArchiveBlock none;
        none.damaged = listing.members[next].name;
        return none;
    }
    return listing.problem.empty() ? ArchiveBlock{} : blockedBy(listing, archiveLabel);
}

}  // namespace

ArchiveBlock loadFromArchive(const char* name, const char* archivePath) {
    return extractFromArchive(name, archivePath, nullptr);
}

ArchiveBlock extractFromArchive(const char* name, const char* archivePath, std::string* storedName) {
    if (archivePath == nullptr) return {};
    Streams streams;
    streams.data = ar_open_file(archivePath);
    streams.headers = ar_open_file(archivePath);
    return extractMember(streams, name, archivePath, storedName);
}

ArchiveBlock loadFromArchiveMemory(const char* name, const std::uint8_t* archive, std::size_t length) {
    if (archive == nullptr) return {};
    Streams streams;
    streams.data = ar_open_memory(archive, length);
    streams.headers = ar_open_memory(archive, length);
    return extractMember(streams, name, "archive", nullptr);
}

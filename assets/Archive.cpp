#include "assets/Archive.h"

#include "assets/RarFormat.h"

#include <unarr.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

char nameKey(char c) {
    if (c == '/' || c == '\\') return '_';
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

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

bool readHeaderAt(ar_stream* stream, off64_t offset, rarfmt::FileHeader& out, bool& crcOk) {
    std::uint8_t block[0xFFFF];
    if (!ar_seek(stream, offset, SEEK_SET)) return false;
    if (ar_read(stream, block, rarfmt::kBlockBaseSize) != rarfmt::kBlockBaseSize) return false;
    std::size_t headSize = static_cast<std::size_t>(block[5] | (block[6] << 8));
    if (headSize < rarfmt::kBlockBaseSize) return false;
    std::size_t rest = headSize - rarfmt::kBlockBaseSize;
    if (ar_read(stream, block + rarfmt::kBlockBaseSize, rest) != rest) return false;
    crcOk = rarfmt::headerCrcMatches(block, headSize);
    if (!rarfmt::readFileHeader(block, headSize, out)) return false;
    out.offset = static_cast<std::uint64_t>(offset);
    return true;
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
        if (done == size) return ArchiveBlock{std::move(data), size};
        std::uint32_t grown = capacity > size / 2 ? size : capacity * 2;
        std::unique_ptr<std::uint8_t[]> larger(new (std::nothrow) std::uint8_t[grown]);
        if (larger != nullptr) std::memcpy(larger.get(), data.get(), done);
        data = std::move(larger);
        capacity = grown;
    }
    return {};
}

ArchiveBlock extractMember(Streams& streams, const char* name, std::string* storedName) {
    if (streams.data == nullptr || streams.headers == nullptr || name == nullptr) return {};
    QuietLibrary quiet;
    ar_archive* archive = ar_open_rar_archive(streams.data);
    if (archive == nullptr) return {};
    ArchiveBlock result;
    while (ar_parse_entry(archive)) {
        // Copied at once: unpacking a solid member re-parses earlier entries,
        // which frees the library's name.
        const char* nameNow = ar_entry_get_name(archive);
        bool named = nameNow != nullptr;
        std::string unpackedName = named ? nameNow : "";
        rarfmt::FileHeader header;
        bool crcOk = false;
        if (!readHeaderAt(streams.headers, ar_entry_get_offset(archive), header, crcOk)) break;
        bool matches = memberNamesMatch(header.name.c_str(), name) || memberNamesMatch(unpackedName.c_str(), name);
        if (!matches) continue;
        if (crcOk && rarfmt::unpackRefusal(header) == nullptr && ar_entry_get_size(archive) == header.unpSize) {
            ArchiveBlock block = unpackCurrent(archive, static_cast<std::uint32_t>(header.unpSize));
            if (block.data != nullptr && rarfmt::crc32Of(block.data.get(), block.size) == header.fileCrc) {
                result = std::move(block);
                if (storedName != nullptr) *storedName = named ? unpackedName : header.name;
            }
        }
        break;
    }
    ar_close_archive(archive);
    return result;
}

}  // namespace

bool memberNamesMatch(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (nameKey(*a) != nameKey(*b)) return false;
    }
    return *a == *b;
}

ArchiveBlock loadFromArchive(const char* name, const char* archivePath) {
    return extractFromArchive(name, archivePath, nullptr);
}

ArchiveBlock extractFromArchive(const char* name, const char* archivePath, std::string* storedName) {
    if (archivePath == nullptr) return {};
    Streams streams;
    streams.data = ar_open_file(archivePath);
    streams.headers = ar_open_file(archivePath);
    return extractMember(streams, name, storedName);
}

ArchiveBlock loadFromArchiveMemory(const char* name, const std::uint8_t* archive, std::size_t length) {
    if (archive == nullptr) return {};
    Streams streams;
    streams.data = ar_open_memory(archive, length);
    streams.headers = ar_open_memory(archive, length);
    return extractMember(streams, name, nullptr);
}

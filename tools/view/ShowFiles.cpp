/*
 * Notices when the tune or the archive on disk no longer matches what is shown. It works in two
 * steps: a cheap stamp from stat tells whether a file may have changed, and only then are its size
 * and CRC read to tell whether the bytes differ. noteShown sets the starting point, wanted looks
 * again, and taken accepts what was last read.
 */
#include "tools/view/ShowFiles.h"

#include "assets/Archive.h"
#include "assets/AssetLoad.h"
#include "assets/ShowFilePaths.h"
#include "platform/DataFile.h"

#include <zlib.h>

#include <sys/stat.h>

#include <vector>

bool ShowFiles::Stamp::operator==(const Stamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds;
}

bool ShowFiles::Content::operator==(const Content& other) const {
    return readable == other.readable && size == other.size && crc == other.crc;
}

ShowFiles::Stamp ShowFiles::stampOf(const std::string& path) {
    Stamp stamp;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

ShowFiles::Content ShowFiles::contentOf(const std::string& path) {
    Content content;
    DataFile file;
    if (!file.open(path.c_str())) return content;
    constexpr std::size_t kPiece = 1u << 20;
    std::vector<unsigned char> piece(kPiece);
    uLong crc = crc32(0L, Z_NULL, 0);
    // Reads in pieces of 1 MiB to bound the memory used; 2.5 MiB takes two full pieces and a half
    // one. A failed read returns before readable is set.
    for (std::uint64_t at = 0; at < file.size();) {
        const std::size_t count = file.size() - at < kPiece ? static_cast<std::size_t>(file.size() - at) : kPiece;
        if (!file.readAt(at, piece.data(), count)) return content;
        crc = crc32_z(crc, piece.data(), count);
        at += count;
    }
    content.readable = true;
    content.size = file.size();
    content.crc = static_cast<std::uint32_t>(crc);
    return content;
}

std::string ShowFiles::pathOf(Which file) { return file == kTune ? showFile(kTuneName) : std::string(assetArchive()); }

void ShowFiles::noteShown() {
    for (const Which which : {kTune, kArchive}) {
        File& file = files_[which];
        // The stamp first: a change made while the content is read shows as
        // a stamp that moved again.
        file.seen = stampOf(pathOf(which));
        file.read = contentOf(pathOf(which));
        file.shown = file.read;
    }
}

ShowFiles::Wanted ShowFiles::wanted(bool everyFile) {
    Wanted wanted;
    for (const Which which : {kTune, kArchive}) {
        File& file = files_[which];
        const Stamp stamp = stampOf(pathOf(which));
        // seen moves on at each look, so an unchanged file is not read twice.
        if (!everyFile && stamp == file.seen) continue;
        file.seen = stamp;
        file.read = contentOf(pathOf(which));
        wanted.looked[which] = true;
        // Compared with what is shown, not with the last read, so a file changed and then changed
        // back does not differ.
        wanted.differs[which] = !(file.read == file.shown);
    }
    return wanted;
}

// Uses the content wanted last read and does not go back to the disk.
void ShowFiles::taken(Which file) { files_[file].shown = files_[file].read; }

// Compares stamps only and records nothing, so it stays true until wanted or noteShown takes in
// the new stamp.
bool ShowFiles::changed() const {
    return !(stampOf(pathOf(kTune)) == files_[kTune].seen) || !(stampOf(pathOf(kArchive)) == files_[kArchive].seen);
}

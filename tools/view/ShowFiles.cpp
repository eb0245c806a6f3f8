/*
 * Takes stat stamps of the archive and the tune and compares fresh ones with those kept; a
 * difference is reported again on each call until note() takes new stamps.
 */
#include "tools/view/ShowFiles.h"

#include "assets/Archive.h"
#include "assets/AssetLoad.h"
#include "assets/DataFiles.h"

#include <sys/stat.h>

bool ShowFiles::Stamp::operator==(const Stamp& other) const {
    // Device and inode tell apart another file renamed into place with the same size and time.
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           seconds == other.seconds && nanoseconds == other.nanoseconds;
}

// A failed stat leaves the defaults, so a file missing both times counts as unchanged.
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

void ShowFiles::note() {
    archive_ = stampOf(assetArchive());
    tune_ = stampOf(showFile(kTuneName));
}

bool ShowFiles::changed() const {
    return !(stampOf(assetArchive()) == archive_) || !(stampOf(showFile(kTuneName)) == tune_);
}

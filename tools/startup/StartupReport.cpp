/*
 * Finds the cause behind a start-up message by looking at the files again after the failure. The
 * box text selects the branch: the music text leads to the tune, the asset prefix to the archive
 * or to a member in it, and other text passes through unchanged. The causes come from repeating
 * the lookup, open and parse, so they describe the files as they are now.
 */
#include "tools/startup/StartupReport.h"

#include "assets/Archive.h"
#include "assets/AssetLoad.h"
#include "assets/RarFormat.h"
#include "assets/ShowFilePaths.h"
#include "platform/DataFile.h"
#include "platform/sound/ModuleFile.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string absolute(const std::string& path) {
    std::error_code ignored;
    const fs::path full = fs::absolute(path, ignored);
    // An empty result means the path could not be made absolute; the path as given is then still
    // worth printing.
    return full.empty() ? path : full.lexically_normal().string();
}

// Nothing at all stands at `path` (a link to nothing counts as something).
bool nothingAt(const std::string& path) {
    std::error_code code;
    return fs::symlink_status(path, code).type() == fs::file_type::not_found;
}

// "A not found; looked for in B and C": a show file found nowhere.
std::string notFound(const char* name) {
    const std::vector<std::string> folders = showFileFolders();
    std::string where;
    // Three folders read "A, B and C", two "A and B", and a single one stands without a separator.
    for (std::size_t i = 0; i < folders.size(); ++i)
        where += (i == 0 ? "" : i + 1 == folders.size() ? " and " : ", ") + folders[i];
    return std::string(name) + " not found; looked for in " + where;
}

std::string tuneCause() {
    const std::string path = showFile(kTuneName);
    if (nothingAt(path)) return notFound(kTuneName);
    std::string problem;
    // A tune that loads here rules the file out, which leaves the sound output as the cause.
    if (moduleFileLoads(path.c_str(), &problem)) return "the sound output could not be opened";
    return absolute(path) + ": " + problem;
}

// Why the archive itself cannot be read.
std::string archiveCause(const std::string& archive) {
    // The list of searched folders is given only if the archive is the one the search yields; a
    // path set otherwise gets the reason its opening failed.
    const bool searched = archive == showFile(kArchiveName);
    if (searched && nothingAt(archive)) return notFound(kArchiveName);
    DataFile file;
    if (!file.open(archive.c_str())) return absolute(archive) + ": " + file.problem();
    const rarfmt::Listing listing = rarfmt::listArchive(
        [&file](std::uint64_t offset, std::uint8_t* out, std::size_t count) { return file.readAt(offset, out, count); },
        file.size());
    return absolute(archive) + (listing.problem.empty() ? "" : ": " + listing.problem);
}

}  // namespace

std::string startupFailure(const std::string& boxText) {
    if (boxText == kMusicProblem) return boxText + " (" + tuneCause() + ")";
    const std::string prefix = kAssetProblem;
    if (boxText.compare(0, prefix.size(), prefix) != 0) return boxText;
    const std::string member = boxText.substr(prefix.size());
    const std::string archive = assetArchive();
    // What follows the prefix is either the archive's own path or the name of something inside it;
    // in the second case the archive is named as the place.
    if (member == archive) return boxText + " (" + archiveCause(archive) + ")";
    return boxText + " (in " + absolute(archive) + ")";
}

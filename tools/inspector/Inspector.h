// vrok-assets: looks into asset archives, mesh texts and raw images. Each
// subcommand writes its report to `out`, one clear line per failure to
// `err`, and returns the process exit code (0 on success).
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace inspector {

using Args = std::vector<std::string>;

// The words after the program's name. Usage errors return 2, failures 1.
int run(const Args& args, std::ostream& out, std::ostream& err);

// "vrok-assets: LINE" on `err`; returns 1, the status of a failure.
int fail(std::ostream& err, const std::string& line);
// The same with the hint to --help; returns 2, the status of a usage error.
int usageError(std::ostream& err, const std::string& line);

// The options extract takes.
struct Options {
    std::string folder = ".";  // -o DIR
    bool force = false;        // --force: replace existing files
    bool all = false;          // --all: every member, by its name
};

// Each command is given its operands in order, their number already checked.
int listArchive(const Args& args, std::ostream& out, std::ostream& err);
int extractMembers(const Args& args, const Options& options, std::ostream& out, std::ostream& err);
int inspectMesh(const Args& args, std::ostream& out, std::ostream& err);
int rawToPng(const Args& args, std::ostream& out, std::ostream& err);
int pngToRaw(const Args& args, std::ostream& out, std::ostream& err);
int checkArchive(const Args& args, std::ostream& out, std::ostream& err);
int replaceMember(const Args& args, std::ostream& out, std::ostream& err);
int shotToPng(const Args& args, std::ostream& out, std::ostream& err);

// True when a stored name may be written below an output folder: no ".."
// part, not absolute, no drive letter; '\' counts as a folder separator.
bool safeStoredName(const std::string& name);

// The largest raw image the commands take: four times the edge of the
// show's largest texture, 64 MiB as RGBA.
inline constexpr int kMaxRawEdge = 4096;

struct RawImage {
    int edge = 0;
    int components = 0;                 // 3 or 4
    std::vector<unsigned char> pixels;  // raw layout: the row at t = 0 first
};

// A square PNG of at most kMaxRawEdge a side as a raw image; its size is
// checked before the image is made. False with libpng's reason otherwise.
// The image has `components` bytes a texel (3 or 4; 0: 4 when the PNG has
// alpha, else 3).
bool decodePng(const unsigned char* data, std::size_t size, RawImage& out, std::string& error, int components = 0);
// True when `data` begins with the PNG signature.
bool isPng(const unsigned char* data, std::size_t size);

// Written under a temporary name and renamed when complete.
bool writeWholeFile(const std::string& path, const unsigned char* data, std::size_t length, std::string& error);

}  // namespace inspector

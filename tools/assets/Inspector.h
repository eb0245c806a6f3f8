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

int run(const Args& args, std::ostream& out, std::ostream& err);

int listArchive(const Args& args, std::ostream& out, std::ostream& err);
int extractMembers(const Args& args, std::ostream& out, std::ostream& err);
int inspectMesh(const Args& args, std::ostream& out, std::ostream& err);
int rawToPng(const Args& args, std::ostream& out, std::ostream& err);
int pngToRaw(const Args& args, std::ostream& out, std::ostream& err);
int checkArchive(const Args& args, std::ostream& out, std::ostream& err);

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
bool decodePng(const unsigned char* data, std::size_t size, RawImage& out, std::string& error);

// Written under a temporary name and renamed when complete.
bool writeWholeFile(const std::string& path, const unsigned char* data, std::size_t length, std::string& error);

}  // namespace inspector

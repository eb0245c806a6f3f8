// vrok-assets: looks into asset archives, mesh texts and raw images. Each
// subcommand writes its report to `out`, one clear line per failure to
// `err`, and returns the process exit code (0 on success).
#pragma once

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

bool readWholeFile(const std::string& path, std::vector<unsigned char>& data);
bool writeWholeFile(const std::string& path, const unsigned char* data, std::size_t length);

}  // namespace inspector

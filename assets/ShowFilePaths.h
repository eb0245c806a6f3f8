// Where the show finds its two files, "ridazu.rar" and "zavora.xm": in the
// working directory, as it always has; when a file is not there, in the
// data folder installed beside the program (<prefix>/share/vrok for a
// program in <prefix>/bin; on Windows the program's own folder: each
// system's lookup is in platform/DataFolder.h). log.txt and screenshots stay
// in the working directory.
#pragma once

#include <string>
#include <vector>

// The show's tune (its archive is kArchiveName, Archive.h).
inline constexpr const char* kTuneName = "zavora.xm";

// `name` itself when the working directory holds it or no data folder does;
// else the path of the installed copy.
std::string showFile(const char* name);

// Where showFile looks, in its order: the working directory (as an absolute
// path), then the installed data folder when the program's path is known.
std::vector<std::string> showFileFolders();

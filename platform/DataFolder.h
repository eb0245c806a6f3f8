// The two folders the show's files are looked for in (assets/ShowFilePaths.h),
// one implementation per system: platform/DataFolder.cpp on Linux and in
// the browser, platform/win32/DataFolderWin32.cpp on Windows.
#pragma once

#include <string>

// The installed data folder for the running program: <prefix>/share/vrok
// for a program in <prefix>/bin; on Windows the program's own folder.
// Empty when the program's own path cannot be read (always in a browser).
std::string installedDataFolder();

// The working directory as an absolute path, or "." when it cannot be read.
std::string workingDirectory();

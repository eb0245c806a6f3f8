// The texts of the start-up's message boxes for the show's two files, as
// the show shows them and the tools that run its start-up read them back.
#pragma once

// The tune cannot be opened.
inline constexpr const char* kMusicProblem = "Problem Initializing Music";
// Followed by the name of the first archive member (or of the archive
// itself) that could not be used.
inline constexpr const char* kAssetProblem = "missing or damaged: ";

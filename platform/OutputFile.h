// The show's own outputs, log.txt and its screenshots, opened as a careful
// program must: never waiting (a FIFO that nobody reads would hold the show
// at start-up, or at every Space), and never writing through a link that
// stands at the name. A regular file is created or emptied, a character
// device or a FIFO with a reader is written into; anything else is refused.
#pragma once

#include <cstdio>

// A binary stream writing to `path`, or null when it cannot be opened by
// those rules.
std::FILE* openOutputFile(const char* path);

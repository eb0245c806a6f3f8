// The floor of the show's start-up: its 49 archive requests, each through
// libunarr alone (open the archive, walk to the member, unpack it, close),
// and its 35 texture uploads, on a GL context made beforehand.
#pragma once

#include <string>

// Milliseconds, or -1 with a reason in `error`.
double startupFloorMs(std::string& error);

// The floor of the show's start-up, run in a process of its own so that it
// pays what every program pays before its first frame (the process's start
// and the creation of the GL context): a bare headless context, then the
// show's 49 archive requests, each through libunarr alone (open the archive,
// walk to the member, unpack it, close), and its 35 texture uploads.
#pragma once

#include <string>

// True when all of it was done; false with the reason in `error`.
[[nodiscard]] bool runStartupFloor(std::string& error);

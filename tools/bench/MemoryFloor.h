// The floor of the show's peak memory, run in a process of its own: a bare
// headless context with the show's 35 textures uploaded, in the order and
// number its start-up uploads them, each texel copy kept (as the show keeps
// its textures' copies for its whole life), and each texture drawn once on
// a quad over the whole frame.
#pragma once

#include <string>

// True when all of it was done; false with the reason in `error`.
[[nodiscard]] bool runMemoryFloor(std::string& error);

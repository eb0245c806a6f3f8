// The tune as every program loads it: read as a data file (a regular file
// of at most kMaxModuleBytes, opened without blocking), then handed to
// libopenmpt with its messages kept quiet. The show's sound back end plays
// what this gives, the renderer's silent back end takes the tune exactly
// when the show would, and the tools render the same module offline.
#pragma once

#include <string>

struct openmpt_module;
struct openmpt_module_ext;

// The module at `path`, owned by the caller (openmpt_module_destroy). Null
// when there is none; `problem`, when given, then says why in a few words.
[[nodiscard]] openmpt_module* openModuleFile(const char* path, std::string* problem = nullptr);

// The same, opened with the library's extensions (openmpt_module_ext_destroy).
[[nodiscard]] openmpt_module_ext* openModuleFileExt(const char* path, std::string* problem = nullptr);

// True when openModuleFile would give a module; the module is not kept.
[[nodiscard]] bool moduleFileLoads(const char* path, std::string* problem = nullptr);

#include "platform/sound/ModuleFile.h"

#include "platform/DataFile.h"

#include <libopenmpt/libopenmpt.h>

#include <vector>

openmpt_module* openModuleFile(const char* path, std::string* problem) {
    std::vector<unsigned char> bytes;
    if (!readDataFile(path, kMaxModuleBytes, bytes, problem)) return nullptr;
    if (bytes.empty()) {
        if (problem != nullptr) *problem = "empty";
        return nullptr;
    }
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (module == nullptr && problem != nullptr) *problem = "not a module libopenmpt reads";
    return module;
}

bool moduleFileLoads(const char* path, std::string* problem) {
    openmpt_module* module = openModuleFile(path, problem);
    if (module == nullptr) return false;
    openmpt_module_destroy(module);
    return true;
}

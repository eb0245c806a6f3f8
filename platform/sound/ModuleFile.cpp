/*
 * Turns a file into a libopenmpt module in two steps that can each fail: the bytes are read whole
 * into memory, then parsed by the library. Both openers share the read step, and the load check is
 * a full open whose module is destroyed at once, so it costs as much as loading.
 */
#include "platform/sound/ModuleFile.h"

#include "platform/DataFile.h"

#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_ext.h>

#include <vector>

namespace {

bool readModuleBytes(const char* path, std::vector<unsigned char>& bytes, std::string* problem) {
    if (!readDataFile(path, kMaxModuleBytes, bytes, problem)) return false;
    // A read can succeed with zero bytes; that becomes a failure here, before the library sees the
    // buffer.
    if (bytes.empty()) {
        if (problem != nullptr) *problem = "empty";
        return false;
    }
    return true;
}

}  // namespace

openmpt_module_ext* openModuleFileExt(const char* path, std::string* problem) {
    std::vector<unsigned char> bytes;
    if (!readModuleBytes(path, bytes, problem)) return nullptr;
    // libopenmpt needs the buffer only during this call, so the module outlives `bytes`, which is
    // freed on return.
    openmpt_module_ext* module = openmpt_module_ext_create_from_memory(
        bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, nullptr,
        nullptr, nullptr);
    if (module == nullptr && problem != nullptr) *problem = "not a module libopenmpt reads";
    return module;
}

openmpt_module* openModuleFile(const char* path, std::string* problem) {
    std::vector<unsigned char> bytes;
    if (!readModuleBytes(path, bytes, problem)) return nullptr;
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

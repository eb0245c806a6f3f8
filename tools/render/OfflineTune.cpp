#include "tools/render/OfflineTune.h"

#include "tools/files/SafeFiles.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <vector>

namespace {

// Far above any module the show could use, far below what would hurt.
constexpr std::uint64_t kMaxModuleBytes = 64 * 1024 * 1024;

}  // namespace

OfflineTune::~OfflineTune() {
    if (module_ != nullptr) openmpt_module_destroy(module_);
}

bool OfflineTune::open(const std::string& path, std::string& error) {
    std::vector<unsigned char> bytes;
    if (!readBoundedFile(path, kMaxModuleBytes, bytes, error)) return false;
    // libopenmpt's own messages are kept out of stderr.
    module_ = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                                 openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (module_ == nullptr) {
        error = "cannot play " + path + ": not a module libopenmpt reads";
        return false;
    }
    return true;
}

void OfflineTune::render(float* left, float* right, int count) {
    int done = 0;
    while (done < count && !ended_) {
        const std::size_t got = openmpt_module_read_float_stereo(
            module_, kSoundRate, static_cast<std::size_t>(count - done), left + done, right + done);
        if (got == 0) ended_ = true;
        done += static_cast<int>(got);
    }
    std::fill(left + done, left + count, 0.0f);
    std::fill(right + done, right + count, 0.0f);
}

void OfflineTune::skip(std::int64_t count) {
    constexpr int kChunk = 4096;
    std::vector<float> left(kChunk), right(kChunk);
    while (count > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(count, kChunk));
        render(left.data(), right.data(), n);
        count -= n;
    }
}

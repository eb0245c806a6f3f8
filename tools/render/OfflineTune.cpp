#include "tools/render/OfflineTune.h"

#include <libopenmpt/libopenmpt.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Far above any module the show could use, far below what would hurt.
constexpr off_t kMaxModuleBytes = 64 * 1024 * 1024;

bool readRegularFile(const std::string& path, std::vector<char>& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        info.st_size > kMaxModuleBytes) {
        if (fd >= 0) close(fd);
        error = "cannot read " + path + ": not a tune file";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got != bytes.size()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace

OfflineTune::~OfflineTune() {
    if (module_ != nullptr) openmpt_module_destroy(module_);
}

bool OfflineTune::open(const std::string& path, std::string& error) {
    std::vector<char> bytes;
    if (!readRegularFile(path, bytes, error)) return false;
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

/*
 * Plays a module through libopenmpt from one running position, which render and skip both advance.
 * A successful open must come first, since neither checks for a module. Once the song has ended,
 * further requests yield silence.
 */
#include "tools/render/OfflineTune.h"

#include "platform/sound/ModuleFile.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <vector>

OfflineTune::~OfflineTune() {
    if (module_ != nullptr) openmpt_module_destroy(module_);
}

bool OfflineTune::open(const std::string& path, std::string& error) {
    // Loaded as the show's sound back end loads it.
    std::string problem;
    module_ = openModuleFile(path.c_str(), &problem);
    if (module_ == nullptr) {
        error = "cannot play " + path + ": " + problem;
        return false;
    }
    return true;
}

void OfflineTune::render(float* left, float* right, int count) {
    int done = 0;
    while (done < count && !ended_) {
        // A read may give fewer frames than asked, so the loop asks for the rest; only a read of
        // zero marks the end.
        const std::size_t got = openmpt_module_read_float_stereo(
            module_, kSoundRate, static_cast<std::size_t>(count - done), left + done, right + done);
        if (got == 0) ended_ = true;
        done += static_cast<int>(got);
    }
    std::fill(left + done, left + count, 0.0f);
    std::fill(right + done, right + count, 0.0f);
}

// Moves forward by really playing, in chunks that bound the scratch memory.
void OfflineTune::skip(std::int64_t count) {
    constexpr int kChunk = 4096;
    std::vector<float> left(kChunk), right(kChunk);
    while (count > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(count, kChunk));
        render(left.data(), right.data(), n);
        count -= n;
    }
}

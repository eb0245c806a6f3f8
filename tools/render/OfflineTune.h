// The show's tune rendered offline by libopenmpt, as the live show plays it
// but as fast as it can be computed: stereo, planar floats, at kSoundRate.
#pragma once

#include "tools/render/ExportPlan.h"

#include <cstdint>
#include <string>

struct openmpt_module;

class OfflineTune {
public:
    OfflineTune() = default;
    OfflineTune(const OfflineTune&) = delete;
    OfflineTune& operator=(const OfflineTune&) = delete;
    ~OfflineTune();

    // Reads and opens the module at `path`. False with a one-line reason
    // when it is not a regular file of a plausible size or not a module.
    [[nodiscard]] bool open(const std::string& path, std::string& error);

    // Renders the next `count` sample frames into the two channels; past the
    // end of the song, silence.
    void render(float* left, float* right, int count);
    // Renders and drops `count` sample frames: the position of a later start.
    void skip(std::int64_t count);

private:
    openmpt_module* module_ = nullptr;
    bool ended_ = false;
};

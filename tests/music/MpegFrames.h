// MPEG-1 Layer I audio made in memory for tests: frames of silence (every
// subband gets no bits), 384 samples each, at 128 kbit/s.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MpegShape {
    int rate = 44100;  // 44100, 48000 or 32000
    bool mono = false;
    int frames = 100;
};

std::vector<std::uint8_t> silentMpeg(const MpegShape& shape);
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

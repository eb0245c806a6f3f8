/*
 * Builds whole MPEG files in memory by repeating one silent frame and writes byte buffers to disk,
 * so that tests can open them by path.
 */
#include "tests/music/MpegFrames.h"

#include <cstdio>

std::vector<std::uint8_t> silentMpeg(const MpegShape& shape) {
    // Any rate other than 48000 or 32000 takes index 0, the one for 44100.
    const int rateIndex = shape.rate == 48000 ? 1 : shape.rate == 32000 ? 2 : 0;
    // Layer I: 12 * bitrate / rate slots of 4 bytes, no padding.
    const std::size_t length = static_cast<std::size_t>(12 * 128000 / shape.rate * 4);
    // At 44100 the division truncates to 34 slots, hence 136 bytes.
    std::vector<std::uint8_t> frame(length, 0);
    frame[0] = 0xFF;                                              // sync
    frame[1] = 0xFF;                                              // sync, MPEG-1, Layer I, no CRC
    frame[2] = static_cast<std::uint8_t>(0x40 | rateIndex << 2);  // 128 kbit/s
    frame[3] = shape.mono ? 0xC0 : 0x00;
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < shape.frames; ++i) bytes.insert(bytes.end(), frame.begin(), frame.end());
    return bytes;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and a failed close also counts as failure.
    return std::fclose(file) == 0 && written;
}

// Reads an exported video back through FFmpeg's decoders, for the tests:
// every picture as RGB (top row first) and the sound as floats.
#pragma once

#include "tools/render/Png.h"

#include <string>
#include <vector>

struct DecodedVideo {
    std::vector<picture::Image> pictures;  // in presentation order
    std::vector<float> left;      // the first channel, at sampleRate
    int sampleRate = 0;
    int channels = 0;
    double videoSeconds = 0;  // frames / frame rate
    double fps = 0;
    std::string videoCodec, audioCodec, pixelFormat;
};

// False with a reason when the file cannot be opened or decoded.
bool decodeVideo(const std::string& path, DecodedVideo& out, std::string& error);

// Peak signal-to-noise ratio of two RGB images of one size, in dB over all
// channels; 99 for identical images.
double psnr(const picture::Image& a, const picture::Image& b);

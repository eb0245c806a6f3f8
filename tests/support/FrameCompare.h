// Comparing a drawn frame with its golden image: the tolerance the golden
// tests share, the frame files vrok-render writes for a list of times, and
// a per-pixel comparison with a difference image.
#pragma once

#include "tools/render/Png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace framecompare {

inline constexpr int kTolerance = 8;            // per channel, 0..255
inline constexpr double kAllowedShare = 0.005;  // of the pixels, over the tolerance

// "3500,18000" as {"3500", "18000"}.
inline std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream stream(list);
    for (std::string item; std::getline(stream, item, ',');) items.push_back(item);
    return items;
}

// The file vrok-render writes for the still at `t` ms among several.
inline std::filesystem::path frameName(const std::string& t) {
    char name[32];
    std::snprintf(name, sizeof name, "%06lu.png", std::stoul(t));
    return name;
}

struct Comparison {
    int over = 0;               // pixels with a channel beyond the tolerance
    int worst = 0;              // largest channel difference
    int differing = 0;          // pixels that differ at all
    double psnr = 0;            // dB over the three channels; 99 for identical frames
    picture::Image difference;  // each channel's difference four times over
};

inline Comparison compare(const picture::Image& actual, const picture::Image& expected) {
    Comparison result;
    result.difference = expected;
    double squares = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const std::uint8_t* a = actual.pixel(x, y);
            const std::uint8_t* e = expected.pixel(x, y);
            std::uint8_t* d = result.difference.pixel(x, y);
            int largest = 0;
            for (int c = 0; c < 3; ++c) {
                const int delta = std::abs(a[c] - e[c]);
                largest = std::max(largest, delta);
                squares += delta * delta;
                d[c] = static_cast<std::uint8_t>(std::min(255, delta * 4));
            }
            result.worst = std::max(result.worst, largest);
            result.over += largest > kTolerance;
            result.differing += largest > 0;
        }
    const double mse = squares / (3.0 * expected.width * expected.height);
    result.psnr = mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
    return result;
}

}  // namespace framecompare

// How hard the video encoder works: each quality trades encoding time for
// size at the same constant quality (docs/PERFORMANCE.md has the figures).
#pragma once

#include <string_view>

enum class VideoQuality {
    draft,  // the fastest, and the largest files
    good,   // smaller, still at a fair fraction of real time
    best,   // the smallest, the slowest
};

inline constexpr const char* kVideoQualityNames[] = {"draft", "good", "best"};

inline const char* videoQualityName(VideoQuality quality) { return kVideoQualityNames[static_cast<int>(quality)]; }

// "draft", "good" or "best"; false, `quality` untouched, for any other name.
[[nodiscard]] inline bool videoQualityNamed(std::string_view name, VideoQuality& quality) {
    for (const VideoQuality q : {VideoQuality::draft, VideoQuality::good, VideoQuality::best}) {
        if (name == videoQualityName(q)) {
            quality = q;
            return true;
        }
    }
    return false;
}

/*
 * Blends the four texels around a point by their bilinear weights, with texels outside the picture
 * adding nothing to colour or alpha.
 */
#include "tools/content/preview/Sampler.h"

#include <algorithm>
#include <cmath>

namespace content {

Texel sampleClamped(const Image& image, float s, float t) {
    // Clamped to [0, 1], then filtered over texels that may lie in the border.
    s = std::clamp(s, 0.0f, 1.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    // Texel centres lie half a texel in, so s = 0 gives fx = -0.5, x0 = -1 and wx = 0.5.
    const float fx = s * static_cast<float>(image.width()) - 0.5f;
    const float fy = (1.0f - t) * static_cast<float>(image.height()) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float wx = fx - static_cast<float>(x0), wy = fy - static_cast<float>(y0);
    Texel out;
    for (int k = 0; k < 4; ++k) {
        const int x = x0 + (k & 1), y = y0 + (k >> 1);
        const float w = ((k & 1) ? wx : 1.0f - wx) * ((k >> 1) ? wy : 1.0f - wy);
        // The skipped weight is not shared out among the other texels: at a corner of the picture
        // one texel remains, with a quarter of the weight.
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || w <= 0.0f) continue;
        const Rgb c = image.rgb(x, y);
        out.colour = add(out.colour, scale(c, w));
        out.alpha += image.alpha(x, y) * w;
    }
    return out;
}

}  // namespace content

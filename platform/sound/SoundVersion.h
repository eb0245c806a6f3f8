// A library version as one float, major * 10000 + minor * 100 + patch: a
// whole number far below 2^24, so exact in single precision and safe to
// compare with ==. Minor and patch are taken below 100.
#pragma once

namespace sound {

constexpr float versionNumber(int major, int minor, int patch) {
    return static_cast<float>(major * 10000 + (minor % 100) * 100 + patch % 100);
}

}  // namespace sound

// A library version as one float, major * 10000 + minor * 100 + patch: a
// whole number far below 2^24, so exact in single precision and safe to
// compare with ==. Minor and patch are taken below 100.
#pragma once

namespace sound {

constexpr float versionNumber(int major, int minor, int patch) {
    return static_cast<float>(major * 10000 + (minor % 100) * 100 + patch % 100);
}

struct Version {
    int major, minor, patch;
};

// True when a library at `running` keeps the interface of the one the
// program was `built` against: the same major version and the same or a
// later minor.patch (libopenmpt keeps its ABI so; a distribution's point
// update raises only the patch).
constexpr bool keepsInterface(Version built, Version running) {
    if (running.major != built.major) return false;
    if (running.minor != built.minor) return running.minor > built.minor;
    return running.patch >= built.patch;
}

}  // namespace sound

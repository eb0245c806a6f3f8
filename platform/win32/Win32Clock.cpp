// The one call of platform/Win32.h that Windows does not provide itself.
#include "platform/Win32.h"

#include <ctime>

static_assert(CLOCKS_PER_SEC == 1000, "clock() counts milliseconds on Windows");

std::uint32_t clockMs() {
    // Wall time since the process started, counted from 1 so that a reading
    // is never the "no reading yet" 0.
    return static_cast<std::uint32_t>(std::clock()) + 1;
}

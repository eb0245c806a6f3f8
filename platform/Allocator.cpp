#include "platform/Allocator.h"

#include <cstdlib>  // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void holdFreedMemory() {
#if defined(__GLIBC__)
    // Freed memory at the top of the heap is returned above this size only.
    constexpr int kTrimThreshold = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

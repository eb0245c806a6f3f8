// How the process's allocator treats memory freed between frames.
#pragma once

// Keeps freed memory in the process for the next frame instead of handing it
// back to the system at once. With a software GL the driver allocates and
// frees large blocks every frame; under glibc's default, whether those come
// back as fresh pages each frame (a page fault for every 4 KiB touched)
// depends on the history of earlier allocations, and was seen to make the
// same frames four times slower. Call first thing in main; no effect where
// the C library has no such setting.
void holdFreedMemory();

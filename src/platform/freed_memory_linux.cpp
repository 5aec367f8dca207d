#include "freed_memory.h"

// Names the C library, so that the test below can tell glibc.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

namespace {

#ifdef __GLIBC__
constexpr int kLargeBlockBytes = 256 * 1024;
// The main thread's heap and one for all the others.
constexpr int kHeaps = 2;
#endif

}  // namespace

void setUpHeap() {
#ifdef __GLIBC__
    // Sprite sheets are decoded into buffers of megabytes, once. By default glibc raises the size
    // under which blocks come from the heap each time such a buffer is freed, and freed heap
    // blocks stay resident: a fixed threshold gives them back to the system.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    // Left alone, glibc gives each thread that allocates a heap of its own, up to eight per core,
    // and each keeps what it once held. The threads here (the database, the voices, D-Bus, the
    // thread pool) allocate little and seldom.
    mallopt(M_ARENA_MAX, kHeaps);
#endif
}

void returnFreedMemory() {
#ifdef __GLIBC__
    // Every thread's heap, and the free pages inside them as well as those at their ends.
    malloc_trim(0);
#endif
}

}  // namespace platform

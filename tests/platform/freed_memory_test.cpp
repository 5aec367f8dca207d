#include "freed_memory.h"

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <gtest/gtest.h>

namespace {

// The heap's set-up takes effect: a block of half a megabyte, such as a decoded picture's, is a
// mapping of its own, which goes back to the system whole when freed.
TEST(FreedMemory, LargeBlocksAreMappingsOfTheirOwn) {
#ifdef __GLIBC__
    // By itself glibc would serve the next block from the heap, once a larger one came and went.
    void* volatile larger = std::malloc(4 * 1024 * 1024);
    std::free(larger);
    platform::setUpHeap();
    const std::size_t mappedBefore = mallinfo2().hblks;
    void* large = std::malloc(512 * 1024);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
    std::free(large);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
    platform::returnFreedMemory();
#else
    GTEST_SKIP() << "the heap is tuned for glibc only";
#endif
}

}  // namespace

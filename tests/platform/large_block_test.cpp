#include "large_block.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// The block is the whole size asked for, zeroed, and writable to its last byte; sizes that are
// not whole pages, or smaller than a huge page, included.
TEST(LargeBlock, IsZeroedAndWritableToItsLastByte) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096 * 3 + 17},
                                    std::size_t{2} << 20, (std::size_t{8} << 20) + 5}) {
        auto* block = static_cast<unsigned char*>(platform::allocateLargeBlock(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_EQ(block[0], 0) << bytes;
        EXPECT_EQ(block[bytes - 1], 0) << bytes;
        std::memset(block, 0xab, bytes);
        EXPECT_EQ(block[bytes - 1], 0xab) << bytes;
        platform::freeLargeBlock(block, bytes);
    }
    EXPECT_EQ(platform::allocateLargeBlock(0), nullptr);
}

}  // namespace

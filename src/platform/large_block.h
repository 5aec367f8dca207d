#pragma once

#include <cstddef>

namespace platform {

// Zeroed memory for one large picture that is filled once and soon let go, such as a sprite
// sheet while it is decoded. Where the system offers huge pages the block asks for them: filling
// it then costs a few page faults instead of one per 4 KiB, and on a fresh process those faults
// are most of what a decode costs. Nothing when the system has no memory to give.
void* allocateLargeBlock(std::size_t bytes);
// `bytes` as given to allocateLargeBlock.
void freeLargeBlock(void* block, std::size_t bytes);

}  // namespace platform

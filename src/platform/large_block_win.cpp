#include "large_block.h"

#include <windows.h>

namespace platform {

// Large pages need a privilege users do not have: committed memory, zeroed by the system.
void* allocateLargeBlock(std::size_t bytes) {
    if (bytes == 0)
        return nullptr;
    return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void freeLargeBlock(void* block, std::size_t) {
    if (block)
        VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace platform

#include "large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

namespace {

// The size of a huge page on x86-64 and arm64; the kernel uses them only for aligned ranges.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* allocateLargeBlock(std::size_t bytes) {
    if (bytes == 0)
        return nullptr;
    // Mapped with room to spare, then cut to a range that starts on a huge-page boundary.
    const std::size_t mapped = bytes + kHugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t end = start + mapped;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t used = (aligned + bytes + page - 1) / page * page;
    if (end > used)
        munmap(reinterpret_cast<void*>(used), end - used);
    void* block = reinterpret_cast<void*>(aligned);
    // Only a wish: without transparent huge pages the block is plain memory.
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void freeLargeBlock(void* block, std::size_t bytes) {
    if (block)
        munmap(block, bytes);
}

}  // namespace platform

#include "freed_memory.h"

// Names the C library, so that the test below can tell glibc.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace platform {

namespace {

// Whether the loader had to write into the object's code to place it (text relocations, which
// position-independent code never needs): then its read-only pages may hold changes too.
bool writesIntoCode(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        if (segment.p_type != PT_DYNAMIC)
            continue;
        const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + segment.p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL ||
                (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0))
                return true;
        }
    }
    return false;
}

// Drops the pages of one loaded object's read-only segments from the program's memory. They
// hold the file's bytes as they are (the loader writes only into writable segments), so the
// page cache still has them and the next touch maps them again without reading the disk. Only
// whole pages inside a segment: a page it shares with a writable neighbour holds changes.
int dropReadOnlySegments(dl_phdr_info* info, size_t, void*) {
    const std::string_view name = info->dlpi_name;
    if (name.find("linux-vdso") != std::string_view::npos || writesIntoCode(*info))
        return 0;
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0)
            continue;
        const std::uintptr_t from = info->dlpi_addr + segment.p_vaddr;
        const std::uintptr_t first = (from + page - 1) / page * page;
        const std::uintptr_t last = (from + segment.p_memsz) / page * page;
        if (last > first)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
    return 0;
}

bool isTraced() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (!status)
        return false;
    char line[256];
    long tracer = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "TracerPid: %ld", &tracer) == 1)
            break;
    }
    std::fclose(status);
    return tracer != 0;
}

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

void trimWorkingSet() {
    // A debugger keeps its breakpoints in the code's pages: they would vanish with them.
    if (isTraced())
        return;
    // The loader holds its lock while it walks the objects: none is unloaded meanwhile, so every
    // range dropped is still the segment it was read as.
    dl_iterate_phdr(dropReadOnlySegments, nullptr);
}

}  // namespace platform

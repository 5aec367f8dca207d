#include "freed_memory.h"

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef __linux__
#include <link.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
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

#ifdef __linux__
// The resident KiB of the mapping that starts at `address`, from /proc/self/smaps.
long residentKib(const void* address) {
    std::ifstream smaps("/proc/self/smaps");
    char start[32];
    std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(address));
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.find('-') != std::string::npos && line.find(' ') > line.find('-') &&
            line.find(':') > line.find(' '))
            inside = line.rfind(start, 0) == 0;
        else if (inside && line.rfind("Rss:", 0) == 0)
            return std::stol(line.substr(4));
    }
    return -1;
}
#endif

#ifdef __linux__
// The start of the mapping of libc's code, the segment the loader mapped executable.
const void* libcCode() {
    const void* found = nullptr;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (!std::strstr(info->dlpi_name, "libc.so"))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0)
                    *static_cast<const void**>(out) =
                        reinterpret_cast<const void*>(info->dlpi_addr + segment.p_vaddr);
            }
            return 1;
        },
        &found);
    return found;
}
#endif

// The trim takes the libraries' code out of the working set, and the program runs on: what the
// loader wrote (the tables through which calls into libraries go) stays.
TEST(FreedMemory, TheTrimTakesCodeOutOfTheWorkingSetAndTheProgramRunsOn) {
#ifdef __linux__
    const void* code = libcCode();
    ASSERT_NE(code, nullptr);
    const long before = residentKib(code);
    ASSERT_GT(before, 0);

    platform::trimWorkingSet();

    const long after = residentKib(code);
    // Reading the map touches libc again, and the kernel maps a touched page's neighbours with
    // it: less, not none, comes back.
    EXPECT_LT(after, before) << "libc's code went from " << before << " KiB to " << after;
    // Calls through the libraries' tables, into code mapped again from memory.
    char copy[16];
    std::snprintf(copy, sizeof copy, "%s", "sigue");
    EXPECT_EQ(std::strlen(copy), 5u);
    EXPECT_EQ(std::string(copy), "sigue");
#else
    GTEST_SKIP() << "the trim is read back through Linux's memory map";
#endif
}

}  // namespace

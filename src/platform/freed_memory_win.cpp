#include "freed_memory.h"

#include <windows.h>

namespace platform {

// The process heap already serves small blocks from its low-fragmentation front end.
void setUpHeap() {}

void returnFreedMemory() {
    // Joins free blocks and gives the large ones back.
    HeapCompact(GetProcessHeap(), 0);
}

// The system keeps the trimmed pages on its standby list: what is touched again comes back
// without reading the disk.
void trimWorkingSet() {
    SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1),
                             static_cast<SIZE_T>(-1));
}

}  // namespace platform

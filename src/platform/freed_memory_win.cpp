#include "freed_memory.h"

#include <windows.h>

namespace platform {

// The process heap already serves small blocks from its low-fragmentation front end.
void setUpHeap() {}

void returnFreedMemory() {
    // Joins free blocks and gives the large ones back.
    HeapCompact(GetProcessHeap(), 0);
}

}  // namespace platform

#pragma once

namespace platform {

// Sets the C library's heap up for a program that runs all day and holds little. Called first
// thing in main, before any other thread starts.
void setUpHeap();

// Hands the memory the program has freed back to the system. The C library keeps freed blocks
// for later allocations, and after a large piece of work that is over (a panel closed, a voice
// engine or a media player let go) that is megabytes held for nothing. Walks the whole heap: for
// after such work, not for a loop.
void returnFreedMemory();

}  // namespace platform

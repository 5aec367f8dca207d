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

// Takes the pages of the program's and its libraries' code out of its working set. After the
// start and after a panel, most of the code that ran stands unused for hours; what is still in
// use comes back at its next touch, from memory the system keeps, not from the disk. The
// program's own data stays. Walks every loaded library: for when the program has settled, not
// for a loop.
void trimWorkingSet();

}  // namespace platform

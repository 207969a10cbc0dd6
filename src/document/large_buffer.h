#pragma once

#include <cstddef>

namespace kp {

// Asks the system to back a large, not yet touched block of memory with huge pages. A tile bank of tens
// of megabytes otherwise costs one page fault per 4 KiB the first time it is written, which takes longer
// than reading the file. Only whole 2 MiB pages inside the block are advised; small blocks are left as
// they are, and a system without huge pages simply ignores the advice.
void adviseHugePages(void* data, std::size_t bytes);

// A zeroed block of memory straight from the system, starting on a 2 MiB boundary and advised for huge
// pages. Nothing else shares its pages: memory from the heap gets the allocator's bookkeeping written at
// its ends before the advice is given, which leaves small pages there and keeps huge pages out of the
// block next to it. Throws std::bad_alloc. Give it back with freeLarge and the same size.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* data, std::size_t bytes);

// Gives back to the system the whole pages of data's bytes [from, to): they read as zeros when next
// touched. For memory still allocated whose contents are no longer needed, where zero bytes are a valid
// value; the pages at either end, shared with bytes outside the range, are left alone.
void releasePages(void* data, std::size_t from, std::size_t to);

// For a short-lived batch process that fills tens of megabytes with small blocks (the terrains of a big
// file): grows the heap by `bytes` at once, keeps it, and asks for huge pages there, so those blocks cost
// a few page faults instead of one for every 4 KiB. Blocks of 32 MiB and more still get memory of their
// own. Does nothing where the C library offers no such control.
void useHugePageHeap(std::size_t bytes);

} // namespace kp

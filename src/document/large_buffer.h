#pragma once

#include <cstddef>
#include <vector>

namespace kp {

// Asks the system to back a large, not yet touched block of memory with huge pages. A tile bank of tens
// of megabytes otherwise costs one page fault per 4 KiB the first time it is written, which takes longer
// than reading the file. Only whole 2 MiB pages inside the block are advised; small blocks are left as
// they are, and a system without huge pages simply ignores the advice.
void adviseHugePages(void* data, std::size_t bytes);

// Makes room for count elements (not yet constructed) with the advice above, before anything touches
// the memory.
template <typename T> void reserveLarge(std::vector<T>& v, std::size_t count) {
    v.reserve(count);
    adviseHugePages(v.data(), count * sizeof(T));
}

} // namespace kp

#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace kp {

// Asks the system to back a large, not yet touched block of memory with huge pages. A tile bank of tens
// of megabytes otherwise costs one page fault per 4 KiB the first time it is written, which takes longer
// than reading the file. Only whole 2 MiB pages inside the block are advised; small blocks are left as
// they are, and a system without huge pages simply ignores the advice.
void adviseHugePages(void* data, std::size_t bytes);

// Makes room for count elements (not yet constructed) with the advice above, before anything touches
// the memory.
template <typename Vector> void reserveLarge(Vector& v, std::size_t count) {
    v.reserve(count);
    adviseHugePages(v.data(), count * sizeof(typename Vector::value_type));
}

// Makes room for count elements in all, moving what v holds into memory advised as above: growing a
// large bank into plain fresh pages costs a page fault for every 4 KiB copied.
template <typename Vector> void growLarge(Vector& v, std::size_t count) {
    if (count <= v.capacity())
        return;
    Vector bigger;
    reserveLarge(bigger, count);
    bigger.insert(bigger.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    v.swap(bigger);
}

} // namespace kp

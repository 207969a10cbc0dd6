#pragma once

#include <cstddef>

namespace kp {

// Asks the system to back a large, not yet touched block of memory with huge pages. A tile bank of tens
// of megabytes otherwise costs one page fault per 4 KiB the first time it is written, which takes longer
// than reading the file. Only whole 2 MiB pages inside the block are advised; small blocks are left as
// they are, and a system without huge pages simply ignores the advice.
void adviseHugePages(void* data, std::size_t bytes);

} // namespace kp

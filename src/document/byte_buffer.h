#pragma once

#include "document/tile_bank.h"

#include <cstdint>
#include <vector>

namespace kp {

// Bytes of a whole file in memory. Large buffers come straight from the system on huge pages and are not
// cleared when they grow, so tens of megabytes cost a few page faults, not one per 4 KiB.
using ByteBuffer = std::vector<std::uint8_t, ChunkAllocator<std::uint8_t>>;

} // namespace kp

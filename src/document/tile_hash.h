#pragma once

#include "document/tile.h"

#include <cstdint>
#include <cstring>

namespace kp {

// A hash of a tile's 1024 bytes, for finding equal tiles in linear time. Four independent lanes, so the
// multiplications overlap instead of waiting on each other.
inline std::uint64_t tileHash(const Tile& tile) {
    std::uint64_t lanes[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                              0x27D4EB2F165667C5ull};
    for (std::size_t i = 0; i < kTileBytes; i += 32) {
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint64_t word;
            std::memcpy(&word, tile.data() + i + 8 * k, 8);
            lanes[k] = (lanes[k] ^ word) * 0xFF51AFD7ED558CCDull;
            lanes[k] ^= lanes[k] >> 29;
        }
    }
    std::uint64_t h = lanes[0];
    for (std::size_t k = 1; k < 4; ++k)
        h = (h ^ lanes[k]) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 32);
}

} // namespace kp

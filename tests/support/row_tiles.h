#pragma once

// Tiles whose rows and whose number can be read back from any picture made of them.

#include "document/kp_document.h"

#include <cstdint>

namespace kptest {

// Tile k: every byte first + k * 40 + its stored row, one more in column 5, so a turned or mirrored
// copy, a row out of place and one tile for another all show.
inline kp::Tile rowTile(int k, int first = 0) {
    kp::Tile t;
    for (int row = 0; row < kp::kTileSide; ++row)
        for (int col = 0; col < kp::kTileSide; ++col)
            t[std::size_t(row * kp::kTileSide + col)] = std::uint8_t(first + k * 40 + row + (col == 5));
    return t;
}

} // namespace kptest

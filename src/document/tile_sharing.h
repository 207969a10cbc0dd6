#pragma once

#include "document/kp_document.h"

#include <cstdint>
#include <vector>

namespace kp {

// Makes every cell that names a tile equal byte for byte to a lower-numbered one name the lowest-numbered
// equal tile instead, then compacts the bank, which drops the tiles no cell names any more. Every cell
// shows the same picture as before. Returns how many tiles the bank lost. Leaves the modified flag to
// the caller. Linear in tiles plus cells.
std::int32_t shareEqualTiles(KpDocument& doc);

// Element i is the lowest-numbered tile equal to tile i byte for byte, or i itself when no lower tile
// is. The same hashing as sharing equal tiles, linear in the bank's bytes.
std::vector<std::int32_t> lowestEqualTiles(const TileBank& tiles);

} // namespace kp

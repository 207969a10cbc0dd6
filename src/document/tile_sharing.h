#pragma once

#include "kp_document.h"

#include <cstdint>

namespace kp {

// Makes every cell that names a tile equal byte for byte to a lower-numbered one name the lowest-numbered
// equal tile instead, then compacts the bank, which drops the tiles no cell names any more. Every cell
// shows the same picture as before. Returns how many tiles the bank lost. Leaves the modified flag to
// the caller. Linear in tiles plus cells.
std::int32_t shareEqualTiles(KpDocument& doc);

} // namespace kp

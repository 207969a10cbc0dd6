#pragma once

#include "terrain.h"
#include "tile.h"

#include <cstdint>
#include <vector>

namespace kp {

// Drops every tile that no ground or top cell of any terrain refers to, keeping the rest in their
// order, and renumbers every reference to match. Equal tiles are not merged. A reference outside the
// bank is treated as no tile. Returns the new tile count. Linear in tiles plus cells.
std::int32_t compactTileBank(std::vector<Tile>& tiles, std::vector<Terrain>& terrains);

} // namespace kp

#pragma once

#include "document/terrain.h"
#include "document/tile_bank.h"

#include <cstdint>
#include <vector>

namespace kp {

// Drops every tile that no ground or top cell of any terrain refers to, keeping the rest in their
// order, and renumbers every reference to match. Equal tiles are not merged. A reference outside the
// bank is treated as no tile. Returns the new tile count. Linear in tiles plus cells. Only the chunks
// from the first dropped tile on and the layers whose references change are written, so copies of the
// document keep sharing the rest.
std::int32_t compactTileBank(TileBank& tiles, std::vector<Terrain>& terrains);

} // namespace kp

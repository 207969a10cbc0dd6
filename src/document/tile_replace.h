#pragma once

#include "document/kp_document.h"

#include <cstdint>
#include <vector>

namespace kp {

// Makes every ground and top cell of every terrain that names tile t name target[t] instead, then
// compacts the bank. target has one entry per tile; references outside the bank are left to the
// compaction, which takes them for no tile. Only the layers that really change are written, so copies of
// the document keep sharing the rest. Returns how many tiles the bank lost. Linear in tiles plus cells.
std::int32_t retargetTiles(KpDocument& doc, const std::vector<std::int32_t>& target);

// Every use of tile from, in both layers of every terrain, becomes a use of tile to; then the bank is
// compacted, which drops from (unless it was to). Both must be tiles of the bank; from equal to to
// changes nothing, not even the numbering. Returns the number to has after the compaction, or -1 when
// the compaction dropped it (to was used nowhere and from was used nowhere either).
std::int32_t replaceTileEverywhere(KpDocument& doc, std::int32_t from, std::int32_t to);

} // namespace kp
